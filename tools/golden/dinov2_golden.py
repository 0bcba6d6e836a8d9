#!/usr/bin/env python3
"""Writes the golden feature prints the worker's DINOv2 encoder tests compare
against, computed with the reference Dinov2Model of transformers on the CPU
in float32.

The pictures are drawn here (fixed seeds) at the encoder's input size and
saved as PNG next to the golden file, so the C++ test decodes exactly the
pixels this tool fed the model; the preprocessor's resizing and cropping are
left out (the C++ side makes its own 224 x 224 input), only its rescaling and
normalisation are applied.

Usage (in a venv with requirements.txt installed):
    python dinov2_golden.py [--revision SHA] [--out PATH]
"""
import argparse
import json
from importlib.metadata import version
from pathlib import Path

import numpy as np
import torch
from PIL import Image, ImageDraw
from transformers import Dinov2Model

REPO_ROOT = Path(__file__).resolve().parents[2]
MODEL = "facebook/dinov2-small"
REVISION = "ed25f3a31f01632728cabb09d1542f84ab7b0056"
SIDE = 224
PACKAGES = ["torch", "transformers", "numpy", "pillow", "safetensors", "huggingface-hub"]
MEAN = np.array([0.485, 0.456, 0.406], dtype=np.float32)
STD = np.array([0.229, 0.224, 0.225], dtype=np.float32)
# Rows of the resampled position embeddings written out for the test.
POSITION_ROWS = [0, 1, 16, 17, 136, 256]


def pictures():
    rng = np.random.default_rng(20260101)
    out = []
    # A smooth two-colour gradient.
    y, x = np.mgrid[0:SIDE, 0:SIDE].astype(np.float32)
    gradient = np.stack([x / SIDE * 255, y / SIDE * 255, (x + y) / (2 * SIDE) * 160 + 40], axis=-1)
    out.append(("gradient", Image.fromarray(gradient.astype(np.uint8))))
    # A scene of shapes over a sky, with grain.
    scene = Image.new("RGB", (SIDE, SIDE), (120, 170, 220))
    draw = ImageDraw.Draw(scene)
    for _ in range(24):
        w, h = rng.integers(10, 90, size=2)
        cx, cy = rng.integers(0, SIDE, size=2)
        colour = tuple(int(c) for c in rng.integers(0, 256, size=3))
        box = [int(cx - w // 2), int(cy - h // 2), int(cx + w // 2), int(cy + h // 2)]
        (draw.ellipse if rng.integers(2) else draw.rectangle)(box, fill=colour)
    grain = rng.integers(-8, 9, size=(SIDE, SIDE, 3))
    out.append(("scene", Image.fromarray(np.clip(np.asarray(scene, dtype=np.int32) + grain, 0, 255).astype(np.uint8))))
    # A page of text lines, as a screenshot or a note.
    page = Image.new("RGB", (SIDE, SIDE), (250, 248, 240))
    draw = ImageDraw.Draw(page)
    draw.rectangle([0, 0, SIDE, 30], fill=(70, 110, 170))
    draw.text((10, 8), "Invoice 4471", fill=(255, 255, 255))
    for i in range(8):
        draw.text((10, 45 + i * 20), f"Line {i}: total {137 * (i + 3)}.00", fill=(30, 30, 30))
    out.append(("page", page))
    # Noise.
    out.append(("noise", Image.fromarray(rng.integers(0, 256, size=(SIDE, SIDE, 3)).astype(np.uint8))))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--revision", default=REVISION)
    parser.add_argument("--out", default="tests/worker/data/dinov2-small-golden.json")
    args = parser.parse_args()
    out = REPO_ROOT / args.out
    torch.set_num_threads(1)
    model = Dinov2Model.from_pretrained(MODEL, revision=args.revision, torch_dtype=torch.float32).eval()

    rows = []
    for name, picture in pictures():
        file = out.parent / f"dinov2-{name}.png"
        picture.save(file)
        # Read back: exactly the bytes the C++ test decodes.
        pixels = np.asarray(Image.open(file).convert("RGB"), dtype=np.float32)
        values = (pixels * np.float32(1.0 / 255.0) - MEAN) / STD
        tensor = torch.from_numpy(values.transpose(2, 0, 1).copy()).unsqueeze(0)
        with torch.no_grad():
            hidden = model(pixel_values=tensor).last_hidden_state[0]
        print_ = torch.cat([hidden[0], hidden[1:].mean(dim=0)])
        print_ = print_ / print_.norm()
        rows.append({"name": name, "picture": file.name, "print": [float(v) for v in print_]})

    with torch.no_grad():
        embeddings = torch.zeros(1, (SIDE // 14) ** 2 + 1, model.config.hidden_size)
        positions = model.embeddings.interpolate_pos_encoding(embeddings, SIDE, SIDE)[0]
    document = {
        "model": MODEL,
        "revision": args.revision,
        "side": SIDE,
        "packages": {p: version(p) for p in PACKAGES},
        "positionRows": {str(r): [float(v) for v in positions[r]] for r in POSITION_ROWS},
        "pictures": rows,
    }
    out.write_text(json.dumps(document, indent=1) + "\n")
    print(f"wrote {out} ({len(rows)} pictures)")


if __name__ == "__main__":
    main()
