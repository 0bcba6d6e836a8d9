"""Golden outputs of the worker's object detector (facebook/detr-resnet-50).

A development tool, not part of the build. Runs the model's reference
implementation (transformers' DetrForObjectDetection, float32, CPU) on a few
small pictures at the worker's input size (shorter side 384) and writes, per
picture, every object query's class logits and box, and the detections the
worker's decoding keeps, to tests/worker/data/detr-golden.json. The pictures
are taken as they are, no resampling, so the C++ pass sees the very same
pixels: crops of the sample photos of python3-skimage, and a pattern drawn
from a formula the C++ test repeats. Colours are normalised as the model's
preprocessor_config.json says (over 255, less the mean, over the spread).
"""

import argparse
import json
import pathlib

import numpy as np
import torch
import transformers
from PIL import Image
from transformers import DetrForObjectDetection

MODEL = "facebook/detr-resnet-50"
REVISION = "1d5f47bd3bdd2c4bbfa585418ffe6da5028b4c0b"
SAMPLES = pathlib.Path("/usr/lib/python3/dist-packages/skimage/data")
ROOT = pathlib.Path(__file__).resolve().parents[2]

# name, source ("pattern" or a sample photo), left, top, width, height
CASES = [
    ("coffee", "coffee.png", 12, 8, 576, 384),
    ("astronaut", "astronaut.png", 64, 0, 384, 512),
    ("pattern", "pattern", 0, 0, 448, 384),
]


def pattern(width, height):
    """The drawn picture: the same formula as the C++ test."""
    y, x = np.mgrid[0:height, 0:width]
    channels = [(x * (c + 1) * 7 + y * (3 - c) * 5 + ((x * y) % 97)) % 256 for c in range(3)]
    return np.stack(channels, axis=-1).astype(np.uint8)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default="tests/worker/data/detr-golden.json")
    parser.add_argument("--minimum-score", type=float, default=0.5)
    args = parser.parse_args()
    torch.set_num_threads(1)
    model = DetrForObjectDetection.from_pretrained(MODEL, revision=REVISION).eval()
    mean = np.array([0.485, 0.456, 0.406], np.float32)
    std = np.array([0.229, 0.224, 0.225], np.float32)
    cases = []
    for name, source, left, top, width, height in CASES:
        if source == "pattern":
            pixels = pattern(width, height)
        else:
            photo = np.asarray(Image.open(SAMPLES / source).convert("RGB"))
            pixels = photo[top:top + height, left:left + width]
        assert pixels.shape == (height, width, 3), (name, pixels.shape)
        normalised = ((pixels.astype(np.float32) / 255.0 - mean) / std).transpose(2, 0, 1)[None].copy()
        with torch.no_grad():
            output = model(pixel_values=torch.from_numpy(normalised))
        logits = output.logits[0].numpy()
        boxes = output.pred_boxes[0].numpy()
        weights = torch.from_numpy(logits).softmax(-1)[:, :-1]
        scores, labels = weights.max(-1)
        detections = sorted(
            ({"query": i, "label": model.config.id2label[int(labels[i])], "id": int(labels[i]), "score": float(scores[i])}
             for i in range(len(scores)) if scores[i] >= args.minimum_score),
            key=lambda d: -d["score"])
        print(name, [(d["label"], round(d["score"], 4)) for d in detections])
        cases.append({
            "name": name, "source": source, "left": left, "top": top, "width": width, "height": height,
            "logits": [[float(f"{v:.6g}") for v in row] for row in logits],
            "boxes": [[float(f"{v:.6g}") for v in row] for row in boxes],
            "detections": detections,
        })
    result = {
        "model": MODEL, "revision": REVISION, "minimum_score": args.minimum_score,
        "versions": {"torch": torch.__version__, "transformers": transformers.__version__},
        "cases": cases,
    }
    (ROOT / args.out).write_text(json.dumps(result, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
