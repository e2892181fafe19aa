// The npm packages the page's tests use, loaded from the folder the build
// installed them in (VANTREEL_NODE_MODULES), not from beside the tests.
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

export const packageRequire = createRequire(resolve(process.env.VANTREEL_NODE_MODULES, '..', 'package.json'));
export const { default: AxeBuilder } = packageRequire('@axe-core/playwright');
export const { chromium } = packageRequire('playwright-core');
export const { PNG } = packageRequire('pngjs');
