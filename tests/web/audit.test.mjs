// Lighthouse's audits of the page: accessibility, best practices and SEO
// leave nothing to fix, and its performance scores 95 or more (with
// Lighthouse's own desktop throttling of the network and the processor, the
// page scores 100 on a quiet machine).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { serveSite } from './browser.mjs';
import { audit } from './lighthouse.mjs';

test('Lighthouse scores the performance 95 or more and finds nothing to fix in the rest', async (t) => {
  const site = await serveSite(process.env.VANTREEL_SITE);
  t.after(() => site.stop());
  const { scores, failing } = await audit(site.origin + '/');
  assert.ok(scores.performance >= 95, `performance ${scores.performance}: ${failing.performance.join('; ')}`);
  for (const category of ['accessibility', 'best-practices', 'seo']) {
    assert.equal(scores[category], 100, `${category}: ${failing[category].join('; ')}`);
  }
});
