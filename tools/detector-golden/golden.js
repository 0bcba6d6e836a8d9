// Writes the golden outputs of the worker's object detector: the pinned
// TensorFlow.js graph runner (pure JavaScript CPU backend) runs centernet.json
// on a few fixed, generated 512×512 inputs and on a 512×512 photo (taken
// as it is, no scaling) and records the detections and a sample of the heat
// map and box sizes. Usage: node golden.js OUT.json [MODEL_DIR [PHOTO]]
'use strict';
const fs = require('fs');
const path = require('path');
const tf = require('@tensorflow/tfjs-core');
require('@tensorflow/tfjs-backend-cpu');
const converter = require('@tensorflow/tfjs-converter');
const { PNG } = require('pngjs');

const out = process.argv[2];
const folder = process.argv[3] || path.join(process.env.HOME, '.cache/tallowmere/centernet-3.0.4');
// A photo of 512×512 pixels: python3-skimage's astronaut, which the C++ test
// reads from the same place.
const photo = process.argv[4] || '/usr/lib/python3/dist-packages/skimage/data/astronaut.png';

// The inputs, generated the same way by the C++ test (values in [0, 255], as
// the detector takes a picture's channels).
function input(kind) {
  const size = 512;
  const values = new Float32Array(size * size * 3);
  if (kind.endsWith('.png')) {
    const png = PNG.sync.read(fs.readFileSync(photo));
    if (png.width !== size || png.height !== size) throw new Error(`${photo} is not ${size}×${size}`);
    // pngjs gives RGBA bytes; the detector takes R, G, B as 0…255.
    for (let i = 0; i < size * size; ++i) {
      for (let c = 0; c < 3; ++c) values[i * 3 + c] = png.data[i * 4 + c];
    }
    return tf.tensor4d(values, [1, size, size, 3]);
  }
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      for (let c = 0; c < 3; ++c) {
        let v;
        if (kind === 'flat') v = 128;
        else v = (x * (c + 1) * 7 + y * (3 - c) * 5 + ((x * y) % 97)) % 256;
        values[(y * size + x) * 3 + c] = v;
      }
    }
  }
  return tf.tensor4d(values, [1, size, size, 3]);
}

async function main() {
  await tf.setBackend('cpu');
  const json = JSON.parse(fs.readFileSync(path.join(folder, 'centernet.json')));
  const bin = fs.readFileSync(path.join(folder, 'centernet.bin'));
  const artifacts = {
    modelTopology: json.modelTopology,
    weightSpecs: json.weightsManifest[0].weights,
    weightData: bin.buffer.slice(bin.byteOffset, bin.byteOffset + bin.byteLength),
    format: json.format, generatedBy: json.generatedBy, convertedBy: json.convertedBy,
  };
  const model = await converter.loadGraphModel(tf.io.fromMemory(artifacts));
  const cases = [];
  for (const kind of ['pattern', 'flat', path.basename(photo)]) {
    const x = input(kind);
    const [detections, keypoints, wh] = await model.executeAsync(x, ['tower_0/detections', 'tower_0/keypoints', 'tower_0/wh']);
    const k = await keypoints.data();
    const w = await wh.data();
    // Every 997th value of the heat map and every 97th of the sizes.
    const sample = (data, step) => { const s = []; for (let i = 0; i < data.length; i += step) s.push([i, data[i]]); return s; };
    cases.push({
      input: kind,
      detections: Array.from(await detections.data()),
      keypoints: sample(k, 997),
      wh: sample(w, 97),
    });
  }
  fs.writeFileSync(out, JSON.stringify({ model: 'centernet 3.0.4', backend: 'tfjs-backend-cpu 4.22.0', cases }, null, 0) + '\n');
}
main().catch((e) => { console.error(e); process.exit(1); });
