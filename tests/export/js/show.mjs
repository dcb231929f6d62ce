// Shows one exported site with three.js's glTF loader, as a web page would,
// from the file's own camera, and reports back to the page's server
// (show.py) what it loaded and a picture of what it drew.
// The page's address names the file (?file=/site/NAME), the picture's size
// (&width=W&height=H, the window's when not given) and, for a file with an
// animation, the second to pose it at (&at=SECONDS).
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';

const query = new URLSearchParams(location.search);
const backgroundHex = 0xd8dde3;  // the page's own, in show.html
const background = new THREE.Color(backgroundHex);

async function report(result) {
  await fetch('/report', { method: 'POST', body: JSON.stringify(result) });
}

async function show() {
  const gltf = await new GLTFLoader().loadAsync(query.get('file'));
  const width = Number(query.get('width')) || window.innerWidth;
  const height = Number(query.get('height')) || window.innerHeight;
  const renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
  renderer.setSize(width, height);
  renderer.setClearColor(background);
  document.body.appendChild(renderer.domElement);

  const scene = new THREE.Scene();
  scene.add(new THREE.HemisphereLight(0xffffff, 0x666666, 2.2));
  const sun = new THREE.DirectionalLight(0xffffff, 1.6);
  sun.position.set(1, 2, 1.5);
  scene.add(sun);
  scene.add(gltf.scene);

  // The glTF nodes' own names: three.js tidies an object's name for its
  // animation paths ("Excavator/house" becomes "Excavatorhouse").
  const names = [];
  gltf.scene.traverse((object) => {
    const association = gltf.parser.associations.get(object);
    if (association && association.nodes !== undefined)
      names.push(gltf.parser.json.nodes[association.nodes].name);
  });

  if (gltf.animations.length > 0 && query.has('at')) {
    const mixer = new THREE.AnimationMixer(gltf.scene);
    for (const clip of gltf.animations) mixer.clipAction(clip).play();
    mixer.setTime(Number(query.get('at')));
  }
  gltf.scene.updateMatrixWorld(true);
  const camera = gltf.cameras.length > 0 ? gltf.cameras[0] : new THREE.PerspectiveCamera(45);
  camera.aspect = width / height;
  camera.updateProjectionMatrix();
  renderer.render(scene, camera);

  // The share of the picture that is not the background.
  const gl = renderer.getContext();
  const pixels = new Uint8Array(width * height * 4);
  gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  const [r, g, b] = [backgroundHex >> 16, (backgroundHex >> 8) & 255, backgroundHex & 255];
  let drawn = 0;
  for (let i = 0; i < pixels.length; i += 4)
    if (Math.abs(pixels[i] - r) + Math.abs(pixels[i + 1] - g) + Math.abs(pixels[i + 2] - b) > 24)
      ++drawn;
  await report({
    loaded: true,
    names,
    meshes: gltf.parser.json.meshes.length,
    animations: gltf.animations.length,
    drawn: drawn / (width * height),
    picture: renderer.domElement.toDataURL('image/png'),
  });
}

show().catch((error) => report({ loaded: false, error: String(error && error.stack || error) }));
