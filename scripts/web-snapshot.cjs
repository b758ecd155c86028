// Opens the page in headless Chromium, waits until its first frame is drawn
// (or its error dialog shows), saves a screenshot and says what it saw.
//
// Usage: node scripts/web-snapshot.cjs <url> <screenshot.png>
'use strict';
const puppeteer = require('puppeteer-core');

const [url, shot] = process.argv.slice(2);
const TIMEOUT_MS = 60000;

(async () => {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'new',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    page.on('console', (message) => console.log(`page: ${message.text()}`));
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    await page.goto(url);
    const outcome = await page.waitForFunction(
      () => (document.getElementById('error') ? 'error'
        : performance.getEntriesByName('first-frame').length > 0 ? 'frame' : null),
      { timeout: TIMEOUT_MS, polling: 100 });
    const seen = await outcome.jsonValue();
    await page.screenshot({ path: shot });
    if (seen === 'error') {
      const text = await page.$eval('#error-text', (element) => element.textContent);
      console.error(`The page shows an error: ${text}`);
      process.exitCode = 1;
    } else {
      const size = await page.$eval('#canvas', (canvas) => `${canvas.width} × ${canvas.height}`);
      console.log(`The page drew its first frame on a ${size} canvas.`);
    }
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(`web-snapshot: ${error.message}`);
  process.exitCode = 1;
});
