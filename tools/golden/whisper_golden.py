"""Golden outputs of the worker's speech recogniser, from the reference implementation.

Speaks a sentence with espeak-ng, turns it into 16 kHz mono 16-bit PCM with
ffmpeg (the WAV is written next to the JSON, so the C++ tests read the very
samples this tool read), and runs a Whisper checkpoint from the model hub,
pinned to one revision, through transformers' WhisperProcessor and
WhisperForConditionalGeneration on the CPU in float32. The JSON holds sample
values of the log-mel features (every mel band at a few frames), a few rows of
the encoder's output, the greedy token ids of an English transcription without
timestamps (the start tokens included) and the text.
"""

import argparse
import json
import os
import subprocess
import tempfile
import wave

import numpy as np
import torch
from transformers import WhisperForConditionalGeneration, WhisperProcessor

FRAMES = [0, 1, 37, 150, 299, 1000, 2999]
ROWS = [0, 1, 75, 149, 750, 1499]


def speak(text, out_path):
    with tempfile.TemporaryDirectory() as folder:
        spoken = os.path.join(folder, "spoken.wav")
        subprocess.run(["espeak-ng", "-v", "en-us", "-s", "150", "-w", spoken, text], check=True)
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", spoken, "-ar", "16000", "-ac", "1",
                        "-c:a", "pcm_s16le", "-fflags", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1",
                        out_path], check=True)


def samples_of(path):
    with wave.open(path, "rb") as clip:
        assert clip.getframerate() == 16000 and clip.getnchannels() == 1 and clip.getsampwidth() == 2
        data = np.frombuffer(clip.readframes(clip.getnframes()), dtype="<i2")
    return data.astype(np.float32) / 32768.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model", default="openai/whisper-tiny")
    parser.add_argument("--revision", default="169d4a4341b33bc18d8881c4b69c2e104e1cc0af")
    parser.add_argument("--text", default="Please remember to water the tomato plants before the weekend.")
    parser.add_argument("--out", default="tests/worker/data/whisper-tiny-golden.json")
    parser.add_argument("--wav", default="tests/worker/data/spoken-clip.wav")
    parser.add_argument("--keep-wav", action="store_true", help="read the WAV already there instead of speaking again")
    args = parser.parse_args()
    torch.set_num_threads(1)

    if not args.keep_wav:
        speak(args.text, args.wav)
    samples = samples_of(args.wav)
    processor = WhisperProcessor.from_pretrained(args.model, revision=args.revision)
    model = WhisperForConditionalGeneration.from_pretrained(args.model, revision=args.revision, torch_dtype=torch.float32)
    model.eval()
    features = processor(samples, sampling_rate=16000, return_tensors="pt").input_features
    with torch.no_grad():
        encoded = model.model.encoder(features).last_hidden_state[0]
        generated = model.generate(features, language="en", task="transcribe", return_timestamps=False)[0]
    text = processor.decode(generated, skip_special_tokens=True)
    mel = features[0].numpy()
    golden = {
        "model": args.model,
        "revision": args.revision,
        "spoken": args.text,
        "samples": int(samples.shape[0]),
        "features": {"frames": FRAMES, "values": [[float(v) for v in mel[:, f]] for f in FRAMES],
                     "mean": float(mel.mean()), "max": float(mel.max())},
        "encoder": {"rows": ROWS, "values": [[float(v) for v in encoded[r].numpy()] for r in ROWS]},
        "tokens": [int(t) for t in generated],
        "text": text,
    }
    with open(args.out, "w") as out:
        json.dump(golden, out, indent=1)
        out.write("\n")
    print(args.out, len(golden["tokens"]), "tokens:", repr(text))


if __name__ == "__main__":
    main()
