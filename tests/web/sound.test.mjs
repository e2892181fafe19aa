// The orbit as sound, in Chromium: the page's Web Audio calls are recorded
// (each note's pitch, start on the audio clock and peak gain) and checked
// against the tests' own single-precision account of the orbit.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { setVisibility, sweepRates } from './browser.mjs';
import { orbit } from './orbit_words.mjs';
import { AxeBuilder } from './packages.mjs';
import { assertClean, assertShows, openerOf, sharedSiteAndBrowser, until } from './page_session.mjs';

const shared = sharedSiteAndBrowser();

// Before the page's scripts: every audio context made, and every note
// (oscillator) with its frequency, its start and the peak of its gain.
function recordAudio() {
  const audio = { contexts: 0, notes: [] };
  globalThis.vantreelAudio = audio;
  const Real = globalThis.AudioContext;
  globalThis.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      audio.contexts += 1;
    }

    createOscillator() {
      const oscillator = super.createOscillator();
      const note = { frequency: null, at: null, peak: 0 };
      audio.notes.push(note);
      const set = oscillator.frequency.setValueAtTime.bind(oscillator.frequency);
      oscillator.frequency.setValueAtTime = (value, at) => {
        Object.assign(note, { frequency: value, at });
        return set(value, at);
      };
      return oscillator;
    }

    // The gain made right after a note's oscillator shapes that note.
    createGain() {
      const gain = super.createGain();
      const note = audio.notes.at(-1);
      const ramp = gain.gain.linearRampToValueAtTime.bind(gain.gain);
      gain.gain.linearRampToValueAtTime = (value, at) => {
        note.peak = Math.max(note.peak, value);
        return ramp(value, at);
      };
      return gain;
    }
  };
}

const open = openerOf(shared, { initScript: recordAudio });
const audio = (page) => page.evaluate(() => globalThis.vantreelAudio);
const notes = async (page) => (await audio(page)).notes;
// Waits until at least `count` notes have been made: 80 notes take 10 s on
// the audio clock, longer where a busy machine leaves slots out.
const untilNotes = (page, count, what = `${count} notes`) =>
  until(page, (n) => globalThis.vantreelAudio.notes.length >= n, count, { what, timeoutMs: 60000 });
// Checks that no note is made over a while: the page schedules its notes at
// most 0.1 s ahead, so a playing page makes several in 0.6 s.
async function assertSilent(page, what) {
  const before = (await notes(page)).length;
  await page.waitForTimeout(600);
  assert.equal((await notes(page)).length, before, `${what}: notes were made`);
}

const pitch = (x) => 220 * 2 ** (2 * x);
const valueOf = (frequency) => Math.log2(frequency / 220) / 2;
const near = (a, b) => Math.abs(a / b - 1) <= 0.005;
const step = (r, x) => orbit(r, x)[1];
// The different pitches among `frequencies`, as those within 0.5 % of each other count as one.
function distinct(frequencies) {
  const found = [];
  for (const f of frequencies) if (!found.some((g) => near(f, g))) found.push(f);
  return found.length;
}

async function soundOn(page) {
  await page.locator('#sound').click();
  assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true');
}

describe('the orbit as sound', () => {
  test('makes no audio context before it is turned on; the button and M toggle it, and it is remembered',
    async (t) => {
      const { page, seen } = await open(t, '#r=2.500');
      await assertShows(page, 1250);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('k');
      await page.keyboard.press('k');
      await page.locator('#toggle').click();
      assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'false', 'off on a first visit');
      assert.equal((await audio(page)).contexts, 0, 'an audio context before sound was turned on');

      await soundOn(page);
      await untilNotes(page, 8);
      assert.equal((await audio(page)).contexts, 1);
      await page.locator('#toggle').focus();
      await page.keyboard.press('m');
      assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'false', 'M turns it off');
      await assertSilent(page, 'off');
      await page.keyboard.press('M');
      assert.equal(await page.locator('#sound').getAttribute('aria-pressed'), 'true', 'M turns it on');
      const count = (await notes(page)).length;
      await untilNotes(page, count + 8, 'notes again after M');

      // Remembered: on after a reload, but silent until a click or a key.
      await page.reload();
      await until(page, () => document.getElementById('sound').getAttribute('aria-pressed') === 'true',
        undefined, { what: 'remembered as on' });
      await page.waitForTimeout(600);
      assert.equal((await audio(page)).contexts, 0, 'an audio context before a gesture');
      await page.locator('#caption').click();
      await untilNotes(page, 8, 'notes after the first click');
      assert.equal((await audio(page)).contexts, 1);
      await assertClean(page, seen);
    });

  // Paused on a rate, the notes settle into what the orbit does there. The
  // pitch of a note is 220 Hz × 2^(2·x).
  const regimes = [
    { r: '2.500', frame: 1250, what: 'one pitch', check: (f) => f.every((g) => near(g, 505.4)) },
    { r: '3.200', frame: 1600, what: 'two pitches in turn',
      check: (f) => distinct(f) === 2 && f.every((g, i) => i < 2 || near(g, f[i - 2])) },
    { r: '3.500', frame: 1750, what: 'four pitches in turn',
      check: (f) => distinct(f) === 4 && f.every((g, i) => i < 4 || near(g, f[i - 4])) },
    { r: '3.900', frame: 1950, what: 'at least eight pitches among 16', check: (f) => distinct(f) >= 8 },
  ];
  test('plays what the orbit does: a held note, a trill, a figure of four, a tune that does not repeat',
    async (t) => {
      const { page, seen } = await open(t, '#r=1.000');
      await assertShows(page, 500);
      await soundOn(page);
      for (const { r, frame, what, check } of regimes) {
        await page.evaluate((f) => { location.hash = f; }, `#r=${r}`);
        await assertShows(page, frame);
        // 64 notes on, the orbit has long settled.
        const from = (await notes(page)).length + 64;
        await untilNotes(page, from + 16, `16 notes at r = ${r}`);
        const frequencies = (await notes(page)).slice(from, from + 16).map((n) => n.frequency);
        assert.ok(check(frequencies), `r = ${r}, ${what}: ${frequencies.map((f) => f.toFixed(1)).join(' ')}`);
      }
      await assertClean(page, seen);
    });

  // On a busy machine a slot may pass before its note is scheduled; it is left
  // out, and the notes stay on the beat.
  test('plays on a beat of eight notes a second on the audio clock, each from the last at the rate shown',
    async (t) => {
      const { page } = await open(t, '#r=3.900');
      await assertShows(page, 1950);
      await soundOn(page);
      await untilNotes(page, 40);
      const played = (await notes(page)).slice(0, 40);
      const r = (await sweepRates())[1950];
      // From x0 = 0.5 when turned on, each note the next value.
      assert.ok(near(played[0].frequency, pitch(step(r, 0.5))), `the first note ${played[0].frequency}`);
      for (let i = 1; i < played.length; i += 1) {
        const slots = (played[i].at - played[i - 1].at) / 0.125;
        assert.ok(slots > 0.5 && Math.abs(slots - Math.round(slots)) < 1e-5, `note ${i} at ${played[i].at}`);
        assert.ok(near(played[i].frequency, pitch(step(r, valueOf(played[i - 1].frequency)))), `note ${i}`);
      }
      assert.ok(played.every((n) => n.peak > 0 && n.peak <= 0.2), 'peaks of at most 0.2');
    });

  // The tent map's step, (r/2)·min(x, 1 − x), which no logistic note follows.
  test('plays the map chosen', async (t) => {
    const { page } = await open(t, '#r=3.900&f=tent');
    await until(page, () => document.getElementById('rate').textContent === 'r = 3.900');
    await soundOn(page);
    await untilNotes(page, 16);
    const played = (await notes(page)).slice(0, 16);
    const r = (await sweepRates())[1950];
    const tent = (x) => Math.fround(Math.fround(r * 0.5) * Math.min(x, Math.fround(1 - x)));
    assert.ok(near(played[0].frequency, pitch(tent(Math.fround(0.5)))), `the first note ${played[0].frequency}`);
    for (let i = 1; i < played.length; i += 1) {
      assert.ok(near(played[i].frequency, pitch(tent(Math.fround(valueOf(played[i - 1].frequency))))), `note ${i}`);
    }
  });

  test('keeps the melody going through a jump: the next note steps on from the last value', async (t) => {
    const { page, seen } = await open(t, '#r=2.500');
    await assertShows(page, 1250);
    await soundOn(page);
    await untilNotes(page, 24);
    await page.evaluate(() => { location.hash = '#r=3.500'; });
    await assertShows(page, 1750);
    const count = (await notes(page)).length;
    await untilNotes(page, count + 8);
    const rates = await sweepRates();
    const [before, after] = [rates[1250], rates[1750]];
    const f = (await notes(page)).map((n) => n.frequency);
    // The first note that is not the next at 2.5 is the next at 3.5 from the
    // value before it (0.6), not a start again from 0.5.
    const jump = f.findIndex((g, i) => i > 0 && !near(g, pitch(step(before, valueOf(f[i - 1])))));
    assert.ok(jump > 0, 'no note after the jump');
    assert.ok(near(f[jump], pitch(step(after, valueOf(f[jump - 1])))), `the note after the jump ${f[jump]}`);
    assert.ok(!near(f[jump], pitch(step(after, 0.5))), 'the melody started again');
    await assertClean(page, seen);
  });

  test('falls silent while the page is hidden or cannot show its picture, and comes back', async (t) => {
    const { page, seen } = await open(t, '#r=3.900');
    await assertShows(page, 1950);
    await soundOn(page);
    await untilNotes(page, 8);
    await setVisibility(page, 'hidden');
    await assertSilent(page, 'hidden');
    await setVisibility(page, 'visible');
    let count = (await notes(page)).length;
    await untilNotes(page, count + 8, 'notes once shown again');

    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      globalThis.loseContext = (canvas.getContext('webgl2') || canvas.getContext('webgl'))
        .getExtension('WEBGL_lose_context');
      globalThis.loseContext.loseContext();
    });
    await page.locator('#message').waitFor({ state: 'visible' });
    await assertSilent(page, 'over the message');
    await page.evaluate(() => globalThis.loseContext.restoreContext());
    await page.locator('#message').waitFor({ state: 'hidden' });
    count = (await notes(page)).length;
    await untilNotes(page, count + 8, 'notes once the picture is back');
    await assertClean(page, seen);
  });

  test('plays the twin as a quieter second voice that parts from the first in chaos', async (t) => {
    const { page, seen } = await open(t, '#r=3.900&twin=1');
    await assertShows(page, 1950, '', { exact: false });
    await soundOn(page);
    await untilNotes(page, 80);
    const played = (await notes(page)).slice(0, 80);
    const r = (await sweepRates())[1950];
    const [first, twin] = [played.filter((n) => n.peak === 0.2), played.filter((n) => n.peak === 0.1)];
    assert.equal(first.length, 40, 'the orbit\'s voice at peak 0.2');
    assert.equal(twin.length, 40, 'the twin\'s voice at peak 0.1');
    assert.ok(first.every((n, i) => n.at === twin[i].at), 'the voices play together');
    const [x, y] = [orbit(r, 0.5), orbit(r, 0.501)];
    for (let i = 0; i < 8; i += 1) {
      assert.ok(near(first[i].frequency, pitch(x[i + 1])) && near(twin[i].frequency, pitch(y[i + 1])), `note ${i}`);
    }
    assert.ok(first.some((n, i) => !near(n.frequency, twin[i].frequency)), 'the voices never part');
    await assertClean(page, seen);
  });

  test('has no accessibility violations with the sound on', async (t) => {
    const { page } = await open(t, '#r=3.200', { viewport: { width: 1366, height: 657 } });
    await assertShows(page, 1600, '', { exact: false });
    await soundOn(page);
    const { violations } = await new AxeBuilder({ page }).analyze();
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.help}`), []);
  });
});
