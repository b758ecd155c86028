// What the page's measurements share: a server for the web build's files,
// the page-side counter of its work, and the figures' summary.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

// Serves the files under `dir` on 127.0.0.1 (a free port), uncached, and
// `pages`, a map from a path to an HTML text of its own.
function serve(dir, pages = {}) {
  const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const base = fs.realpathSync(dir);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (Object.hasOwn(pages, name)) {
      response.writeHead(200, {'Content-Type': types['.html'], 'Cache-Control': 'no-store'}).end(pages[name]);
      return;
    }
    const file = path.join(base, name);
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, {'Cache-Control': 'no-store'}).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      }).end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function summary(values, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  const median = n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  return `min=${sorted[0].toFixed(digits)} median=${median.toFixed(digits)} max=${sorted[n - 1].toFixed(digits)}`;
}

// Counts, in the page from before its own scripts run, the animation-frame
// callbacks and timer callbacks it is given and every call it makes on a
// WebGL or 2D context, in window.carveIdleCounts. Runs in the page: it uses
// nothing from this file.
function countPageWork() {
  const counts = {animationFrames: 0, glCalls: 0, canvasCalls: 0, timers: 0};
  window.carveIdleCounts = counts;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    counts.animationFrames++;
    callback(time);
  });
  for (const name of ['setTimeout', 'setInterval']) {
    const set = window[name].bind(window);
    window[name] = (callback, ...rest) => set(typeof callback !== 'function' ? callback : (...args) => {
      counts.timers++;
      callback(...args);
    }, ...rest);
  }
  const wrapAll = (prototype, tally) => {
    for (const name of Object.getOwnPropertyNames(prototype)) {
      const original = Object.getOwnPropertyDescriptor(prototype, name).value;
      if (name === 'constructor' || typeof original !== 'function') continue;
      prototype[name] = function (...args) {
        counts[tally]++;
        return original.apply(this, args);
      };
    }
  };
  wrapAll(WebGLRenderingContext.prototype, 'glCalls');
  if (window.WebGL2RenderingContext) wrapAll(WebGL2RenderingContext.prototype, 'glCalls');
  wrapAll(CanvasRenderingContext2D.prototype, 'canvasCalls');
}

module.exports = {serve, sleep, summary, countPageWork};
