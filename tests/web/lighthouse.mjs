// Lighthouse on the page served from loopback, in the same Debian Chromium as
// the page's tests, on a desktop screen: resolves to the categories' scores
// (0 to 100), the failing audits of those below 100, and the performance
// metrics in milliseconds.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { freePort, launchChromium } from './browser.mjs';

const fromLighthouse = (path) =>
  import(pathToFileURL(resolve(process.env.VANTREEL_NODE_MODULES, 'lighthouse', 'core', path)).href);
const { default: lighthouse } = await fromLighthouse('index.js');
// Lighthouse's own desktop settings: screen, network and CPU throttling.
const { default: desktopConfig } = await fromLighthouse('config/desktop-config.js');

export async function audit(url) {
  const port = await freePort();
  const browser = await launchChromium([`--remote-debugging-port=${port}`]);
  try {
    const { lhr } = await lighthouse(url, { port, output: 'json', logLevel: 'error' }, {
      ...desktopConfig,
      settings: { ...desktopConfig.settings, onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] },
    });
    const scores = {};
    const failing = {};
    for (const [id, category] of Object.entries(lhr.categories)) {
      scores[id] = Math.round(category.score * 100);
      failing[id] = category.auditRefs
        .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
        .map((ref) => `${ref.id}: ${lhr.audits[ref.id].title}`);
    }
    const metrics = Object.fromEntries(
      ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'speed-index']
        .map((id) => [id, Math.round(lhr.audits[id].numericValue)]));
    metrics['cumulative-layout-shift'] = lhr.audits['cumulative-layout-shift'].numericValue;
    return { scores, failing, metrics };
  } finally {
    await browser.close();
  }
}
