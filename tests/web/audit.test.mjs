// Lighthouse's audits of the page: accessibility, best practices and SEO
// leave nothing to fix.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { serveSite } from './browser.mjs';
import { audit } from './lighthouse.mjs';

test('Lighthouse finds nothing to fix in accessibility, best practices and SEO', async (t) => {
  const site = await serveSite(process.env.VANTREEL_SITE);
  t.after(() => site.stop());
  const { scores, failing } = await audit(site.origin + '/');
  for (const category of ['accessibility', 'best-practices', 'seo']) {
    assert.equal(scores[category], 100, `${category}: ${failing[category].join('; ')}`);
  }
});
