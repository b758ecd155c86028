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

// The program's end travels up its stack as an ExitStatus exception, which
// ends up unhandled when the stack was resumed from a wait; the exit has been
// reported above, so it is no error of the page.
function carveIgnoreExit(event) {
  const thrown = event.reason !== undefined ? event.reason : event.error;
  if (thrown && thrown.name === 'ExitStatus') {
    event.preventDefault();
  }
}
window.addEventListener('unhandledrejection', carveIgnoreExit);
window.addEventListener('error', carveIgnoreExit);
