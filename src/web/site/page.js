// The page around the game: it sizes the canvas to the design's aspect, keeps the browser's own
// gestures (scrolling, zooming, pull-to-refresh) off the game, shows the loading state, wakes the
// audio at the first touch and registers the service worker. The game itself reads the input
// from the canvas through SDL; nothing here feeds it touches.
'use strict';

const DESIGN_WIDTH = 750;
const DESIGN_HEIGHT = 1334;

const canvas = document.getElementById('canvas');
const loading = document.getElementById('loading');
const progress = document.getElementById('progress');
const statusLine = document.getElementById('status');
const detailLine = document.getElementById('detail');

// The largest box of the design's aspect that fits the window, in CSS pixels.
function canvasBox() {
  const scale = Math.min(window.innerWidth / DESIGN_WIDTH, window.innerHeight / DESIGN_HEIGHT);
  return {
    width: Math.max(1, Math.floor(DESIGN_WIDTH * scale)),
    height: Math.max(1, Math.floor(DESIGN_HEIGHT * scale)),
  };
}

// Sets the canvas's CSS box. This listener comes before SDL's own (the game's script loads
// after this one): SDL then reads the box on the same resize event and makes the drawing
// buffer that box times the device pixel ratio.
function fitCanvas() {
  const box = canvasBox();
  canvas.style.width = box.width + 'px';
  canvas.style.height = box.height + 'px';
}

// A change of devicePixelRatio (browser zoom, moving to another screen) fires no resize of its
// own; a media query on the current ratio does, and is passed on as one.
function watchPixelRatio() {
  const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  query.addEventListener('change', () => {
    window.dispatchEvent(new Event('resize'));
    watchPixelRatio();
  }, {once: true});
}

function keepGesturesOffTheGame() {
  const stop = (event) => event.preventDefault();
  // Cancelling the touch start also keeps the browser from sending mouse events after it.
  for (const type of ['touchstart', 'touchmove', 'touchend']) {
    canvas.addEventListener(type, stop, {passive: false});
  }
  document.addEventListener('touchmove', stop, {passive: false});
  document.addEventListener('gesturestart', stop, {passive: false});
  document.addEventListener('dblclick', stop, {passive: false});
  // Pinching on a touchpad arrives as a wheel event with the control key.
  document.addEventListener('wheel', (event) => {
    if (event.ctrlKey) event.preventDefault();
  }, {passive: false});
}

// Browsers start audio only after a gesture of the user: the first one resumes SDL's context.
function wakeAudioOnFirstGesture() {
  const wake = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, wake, {capture: true});
  }
}

function showStatus(text) {
  const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
  if (counts && Number(counts[2]) > 0) {
    progress.style.width = (100 * Number(counts[1]) / Number(counts[2])).toFixed(1) + '%';
  }
}

function showFailure(text = '読み込めませんでした。ページを再読み込みしてください。', detail = '') {
  loading.hidden = false;
  loading.classList.remove('done');
  loading.classList.add('failed');
  statusLine.textContent = text;
  detailLine.textContent = detail;
}

function registerServiceWorker() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('service worker not registered:', error);
  });
}

var Module = {
  canvas,
  setStatus: showStatus,
  onAbort: () => showFailure(),
  // Called by the game when the files it cannot play without are missing from the site.
  onStartFailure(message) {
    showFailure('ゲームのデータが欠けているため始められません。', message);
  },
  // Called by the game once its first frame is on the canvas.
  onFirstFrame() {
    performance.mark('quorvel-first-frame');
    progress.style.width = '100%';
    loading.classList.add('done');
    // Gone once its fade (0.3 s) is over, even where no transition runs.
    setTimeout(() => (loading.hidden = true), 350);
  },
};

fitCanvas();
watchPixelRatio();
window.addEventListener('resize', fitCanvas);
keepGesturesOffTheGame();
wakeAudioOnFirstGesture();
window.addEventListener('load', registerServiceWorker);
