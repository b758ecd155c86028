// The page around the program: its console, its canvas and its error dialog.
Module['canvas'] = document.getElementById('canvas');
Module['print'] = (text) => console.log(text);
Module['printErr'] = (text) => console.error(text);

// A fatal error, as the desktop's message box shows it: the caption "Error",
// the text and an OK button; the text goes to the console as well.
function carveShowError(text) {
  console.error(text);
  const dialog = document.createElement('dialog');
  dialog.id = 'error';
  dialog.setAttribute('aria-labelledby', 'error-caption');
  const caption = document.createElement('h1');
  caption.id = 'error-caption';
  caption.textContent = 'Error';
  const message = document.createElement('p');
  message.id = 'error-text';
  message.textContent = text;
  const form = document.createElement('form');
  form.method = 'dialog';
  const ok = document.createElement('button');
  ok.textContent = 'OK';
  ok.autofocus = true;
  form.appendChild(ok);
  dialog.append(caption, message, form);
  document.body.appendChild(dialog);
  dialog.showModal();
}

// A failure the program could not catch (the native module aborted) ends the
// page the same way; nothing runs on after it.
Module['onAbort'] = (what) => carveShowError(String(what));

// The exit status the desktop gives its parent process.
Module['onExit'] = (status) => console.info('carveLabyrinth ended with status ' + status);

// A page opened from a file, or in a sandboxed frame, has an opaque origin: the
// browser lets it fetch nothing from beside it, not even its WebAssembly. It
// says so, and how to serve it, rather than ask for what it cannot have.
if (window.origin === 'null') {
  const page = location.pathname.replace(/^.*\//, '') || 'carveLabyrinth.html';
  carveShowError(
    'This page cannot load its WebAssembly here: the browser lets no page opened from a file, or in a ' +
    'sandboxed frame without allow-same-origin, fetch it. Serve the page\'s folder over HTTP instead; ' +
    'in that folder, for example:\n\npython3 -m http.server 8000\n\nthen open http://localhost:8000/' + page);
  Module['instantiateWasm'] = () => ({});
}
