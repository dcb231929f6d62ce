// Checks glTF files as an outside program reads them: the Khronos validator
// must report no error and no warning, and a second, independent reader
// (glTF-Transform) must load every node, mesh and animation.
// Usage: node validate.mjs FILE... ; prints one line a file, exit 1 on any fault.
import fs from 'node:fs';
import path from 'node:path';
import validator from 'gltf-validator';
import { NodeIO } from '@gltf-transform/core';

let failed = false;
for (const file of process.argv.slice(2)) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const report = await validator.validateBytes(bytes, {
    uri: path.basename(file),
    maxIssues: 50,
    externalResourceFunction: () => Promise.reject(new Error('no outside resources')),
  });
  const { numErrors, numWarnings, messages } = report.issues;
  const document = await new NodeIO().read(file);
  const root = document.getRoot();
  console.log(`${path.basename(file)}: ${numErrors} errors, ${numWarnings} warnings, ` +
    `${root.listNodes().length} nodes, ${root.listMeshes().length} meshes, ` +
    `${root.listAnimations().length} animations`);
  for (const m of messages) {
    if (m.severity <= 1) console.log(`  ${m.code} ${m.pointer || ''}: ${m.message}`);
  }
  if (numErrors > 0 || numWarnings > 0) failed = true;
}
process.exit(failed ? 1 : 0);
