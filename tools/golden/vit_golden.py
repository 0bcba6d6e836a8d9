#!/usr/bin/env python3
"""Writes the golden logits the worker's scene-classifier tests compare
against: google/vit-base-patch16-224 (ViTForImageClassification of
transformers, float32, on the CPU) over a few pictures of exactly 224x224
RGB pixels, the network's input before its normalisation.

The pictures are saved beside the golden file as PNG (lossless), so the C++
side reads the very pixels the reference saw and the test compares the
network alone. Photos come from python3-skimage's samples, scaled to 224x224
by the preprocessor's own resampling (PIL bilinear); one picture is drawn
here (a plain colour field, which should name no class with confidence).

Usage (in a venv with requirements.txt installed):
    python vit_golden.py [--revision SHA] [--out PATH]
"""
import argparse
import json
from importlib.metadata import version
from pathlib import Path

import numpy as np
import torch
from PIL import Image
from transformers import ViTForImageClassification, ViTImageProcessor

REPO_ROOT = Path(__file__).resolve().parents[2]
MODEL = "google/vit-base-patch16-224"
REVISION = "3f49326eb077187dfe1c2a2bb15fbd74e6ab91e3"
SAMPLES = Path("/usr/lib/python3/dist-packages/skimage/data")
PHOTOS = ["chelsea", "coffee", "astronaut", "motorcycle_right", "horse"]
PACKAGES = ["torch", "transformers", "pillow", "numpy", "safetensors", "huggingface-hub"]
SIDE = 224


def pictures():
    for name in PHOTOS:
        photo = Image.open(SAMPLES / f"{name}.png").convert("RGB")
        yield name, photo.resize((SIDE, SIDE), Image.BILINEAR)
    # A plain field of one colour: nothing in it to name.
    yield "plain-teal", Image.new("RGB", (SIDE, SIDE), (32, 160, 168))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--revision", default=REVISION)
    parser.add_argument("--out", default="tests/worker/data/vit-base-golden.json")
    args = parser.parse_args()
    torch.set_num_threads(1)
    processor = ViTImageProcessor.from_pretrained(MODEL, revision=args.revision)
    model = ViTForImageClassification.from_pretrained(MODEL, revision=args.revision, dtype=torch.float32).eval()
    out = REPO_ROOT / args.out
    entries = []
    for name, picture in pictures():
        file = out.parent / f"vit-input-{name}.png"
        picture.save(file, optimize=True)
        # Read back: the bytes the C++ side decodes.
        pixels = np.asarray(Image.open(file).convert("RGB"))
        assert pixels.shape == (SIDE, SIDE, 3)
        inputs = processor(images=Image.fromarray(pixels), return_tensors="pt", do_resize=False)
        with torch.no_grad():
            logits = model(**inputs).logits[0].double()
        probabilities = torch.softmax(logits, dim=0)
        top = torch.argsort(probabilities, descending=True)[:5].tolist()
        print(name, [(model.config.id2label[i], round(float(probabilities[i]), 4)) for i in top])
        entries.append({
            "picture": file.name,
            "logits": [round(float(v), 6) for v in logits],
            "top5": [{"class": i, "label": model.config.id2label[i], "probability": float(probabilities[i])} for i in top],
        })
    record = {
        "model": MODEL,
        "revision": args.revision,
        "input": "224x224 RGB, (x/255 - 0.5) / 0.5",
        "packages": {p: version(p) for p in PACKAGES},
        "pictures": entries,
    }
    out.write_text(json.dumps(record, indent=1) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
