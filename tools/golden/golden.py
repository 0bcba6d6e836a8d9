#!/usr/bin/env python3
"""Writes the golden token ids and vectors the worker's sentence-encoder tests
compare against, computed with the reference BERT implementation of
transformers on the CPU in float32.

Usage (in a venv with requirements.txt installed):
    python golden.py [--model REPO] [--revision SHA] [--max-tokens N]
                     [--prefix TEXT] [--out PATH]
"""
import argparse
import json
import sys
from importlib.metadata import version
from pathlib import Path

import numpy as np
import torch
from huggingface_hub import hf_hub_download
from transformers import AutoModel, AutoTokenizer

REPO_ROOT = Path(__file__).resolve().parents[2]
PACKAGES = ["torch", "transformers", "sentence-transformers", "tokenizers",
            "safetensors", "numpy", "huggingface-hub"]
COSINE_TOLERANCE = 1e-5


def long_text():
    sentences = [
        "The committee reviewed the quarterly budget and approved the new road works. ",
        "Residents asked for more frequent buses on Sundays and longer library hours. ",
        "The tenant agrees to pay the monthly rent before the fifth day of each month. ",
        "Photographs of the harbour at dusk were shown at the end of the meeting. ",
    ]
    text = ""
    i = 0
    while len(text) < 1200:
        text += sentences[i % len(sentences)]
        i += 1
    return text.strip()


LONG_WORD = "pneumonoultramicroscopicsilicovolcanoconiosis" * 3  # 135 letters

TEXTS = [
    "The tenant agrees to pay the monthly rent on the first day of each month.",
    "Where did I save the photos from last summer's trip?",
    "Invoice 4471 due 2026-03-01",
    "Café crème à Zürich, naïve façade",
    "don't... stop!!! (really?) — okay",
    "IMG_2024-05-17_beach.JPG",
    "東京の地図 and 北京",
    "🙂 5 € • ½",
    LONG_WORD + " report",
    # A word of 100 letters still splits into pieces; one of 101 does not.
    LONG_WORD[:100] + " " + LONG_WORD[:101],
    "a\tb\nc\u0000d\u200be",
    "e\u0301cole",
    long_text(),
    "photos",
    "",
]


def pooling_of(model, revision):
    """The pooling the model's sentence-transformers config names, or None."""
    try:
        modules = json.loads(Path(hf_hub_download(model, "modules.json", revision=revision)).read_text())
    except Exception:
        return None
    for module in modules:
        if module.get("type", "").endswith("Pooling"):
            path = Path(hf_hub_download(model, module["path"] + "/config.json", revision=revision))
            config = json.loads(path.read_text())
            modes = [k[len("pooling_mode_"):] for k, v in config.items()
                     if k.startswith("pooling_mode_") and v is True]
            return modes
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model", default="sentence-transformers/all-MiniLM-L6-v2")
    parser.add_argument("--revision", default="1110a243fdf4706b3f48f1d95db1a4f5529b4d41")
    parser.add_argument("--max-tokens", type=int, default=128)
    parser.add_argument("--prefix", default="")
    parser.add_argument("--out", default="tests/worker/data/minilm-l6-golden.json",
                        help="relative to the repository root unless absolute")
    args = parser.parse_args()
    out = Path(args.out)
    if not out.is_absolute():
        out = REPO_ROOT / out

    tokenizer = AutoTokenizer.from_pretrained(args.model, revision=args.revision)
    model = AutoModel.from_pretrained(args.model, revision=args.revision, dtype=torch.float32,
                                      attn_implementation="eager")
    model.to("cpu").eval()

    cases = []
    for text in TEXTS:
        enc = tokenizer(args.prefix + text, truncation=True, max_length=args.max_tokens,
                        return_tensors="pt")
        with torch.inference_mode():
            hidden = model(**enc).last_hidden_state
        mask = enc["attention_mask"].unsqueeze(-1).to(hidden.dtype)
        pooled = (hidden * mask).sum(dim=1) / mask.sum(dim=1).clamp(min=1e-9)
        vector = torch.nn.functional.normalize(pooled, p=2, dim=1)[0]
        cases.append({
            "text": text,
            "ids": enc["input_ids"][0].tolist(),
            "vector": [float(x) for x in vector.numpy().astype(np.float32)],
        })

    pooling = pooling_of(args.model, args.revision)
    if pooling == ["mean_tokens"]:
        from sentence_transformers import SentenceTransformer
        st = SentenceTransformer(args.model, revision=args.revision, device="cpu")
        st.max_seq_length = args.max_tokens
        ref = st.encode([args.prefix + c["text"] for c in cases], batch_size=1,
                        convert_to_numpy=True, normalize_embeddings=True)
        worst = 1.0
        for case, r in zip(cases, ref):
            v = np.asarray(case["vector"], dtype=np.float64)
            r = np.asarray(r, dtype=np.float64)
            cosine = float(v @ r / (np.linalg.norm(v) * np.linalg.norm(r)))
            worst = min(worst, cosine)
            print(f"cosine {cosine:.9f}  max|diff| {np.abs(v - r).max():.2e}  {case['text'][:40]!r}")
        ok = worst >= 1.0 - COSINE_TOLERANCE
        print(f"SentenceTransformer check: worst cosine {worst:.9f} -> {'ok' if ok else 'FAILED'}")
        if not ok:
            return 1
    else:
        print(f"SentenceTransformer check skipped: pooling is {pooling}, not mean")

    header = {
        "model": args.model,
        "revision": args.revision,
        "maxTokens": args.max_tokens,
        "prefix": args.prefix,
        "tool": "tools/golden/golden.py",
        "versions": {p: version(p) for p in PACKAGES},
    }
    lines = ["{"]
    for key, value in header.items():
        lines.append(f" {json.dumps(key)}: {json.dumps(value, ensure_ascii=False)},")
    lines.append(' "texts": [')
    lines.append(",\n".join("  " + json.dumps(c, ensure_ascii=False, separators=(",", ":"))
                            for c in cases))
    lines.append(" ]")
    lines.append("}")
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {out} ({len(cases)} texts)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
