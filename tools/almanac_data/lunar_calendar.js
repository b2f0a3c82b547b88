#!/usr/bin/env node
// lunar_calendar.js: writes the Chinese lunar calendar tables that the
// emulator's month view is computed from, as table sources
// (docs/table-source-format.md):
//
//   lunar_years.tsv   one record per lunar year 1900 .. 2099: the Gregorian
//                     day of its first day (正月初一), its leap month (0 for
//                     none) and the length of each of its months in order
//                     (1 = 30 days, 0 = 29 days; the leap month in its place)
//   solar_terms.tsv   one record per Gregorian year 1901 .. 2099: the day of
//                     the month of each of the 24 solar terms from 小寒 to
//                     冬至 (two per month, January to December)
//
// Together they give every day from 1901-01-01 to 2099-12-31.
//
// Usage: node lunar_calendar.js OUTPUT_DIR [--days FILE]
//
// --days also writes every day of that range as the engine sees it
// (tests/lunar_calendar walks the host's computation against it):
//   YYYYMMDD <TAB> lunar month (negative: leap) <TAB> lunar day <TAB>
//   solar term or "-" <TAB> lunar year's stem-branch <TAB> zodiac animal
//
// The content comes from lunar-javascript (pinned 1.7.7), the engine of the
// almanac tables; its dates are China Standard Time. Before writing anything
// the generator checks the engine against the reference facts below.

'use strict';

const fs = require('fs');
const path = require('path');
const { Solar, LunarYear } = require('lunar-javascript');

const FIRST_YEAR = 1901;
const LAST_YEAR = 2099;

const TERMS = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满',
  '芒种', '夏至', '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪',
  '大雪', '冬至'];

const REGENERATE = 'cd tools/almanac_data && npm ci && node lunar_calendar.js ../../data/lunar_calendar' +
  ' (tools/almanac_data/check.sh compares without writing)';

// Facts that any calendar prints; a mismatch means the engine is not the one
// these tables were made from.
const REFERENCE = [
  { what: 'Spring Festival 1901', year: 1901, month: 2, day: 19, lunar: [1, 1] },
  { what: 'Spring Festival 2007', year: 2007, month: 2, day: 18, lunar: [1, 1] },
  { what: 'Mid-Autumn 2007', year: 2007, month: 9, day: 25, lunar: [8, 15] },
  { what: 'leap seventh month 2006', year: 2006, month: 8, day: 24, lunar: [-7, 1] },
  { what: 'leap eleventh month 2033', year: 2033, month: 12, day: 22, lunar: [-11, 1] },
  { what: 'Qingming 2008', year: 2008, month: 4, day: 4, term: '清明' },
  { what: 'Spring Festival 2099', year: 2099, month: 1, day: 21, lunar: [1, 1] },
];

const pad = (n, width) => String(n).padStart(width, '0');

function checkReference() {
  const problems = [];
  for (const ref of REFERENCE) {
    const lunar = Solar.fromYmd(ref.year, ref.month, ref.day).getLunar();
    if (ref.lunar && (lunar.getMonth() !== ref.lunar[0] || lunar.getDay() !== ref.lunar[1])) {
      problems.push(`${ref.what}: engine gives ${lunar.getMonth()}/${lunar.getDay()}`);
    }
    if (ref.term && lunar.getJieQi() !== ref.term) {
      problems.push(`${ref.what}: engine gives "${lunar.getJieQi()}"`);
    }
  }
  return problems;
}

function lunarYearRecord(year) {
  const months = LunarYear.fromYear(year).getMonths().filter((m) => m.getYear() === year);
  const first = Solar.fromJulianDay(months[0].getFirstJulianDay());
  if (first.getYear() !== year || months[0].getMonth() !== 1) {
    throw new Error(`lunar year ${year} does not start in its Gregorian year`);
  }
  const leap = months.find((m) => m.isLeap());
  const lengths = months.map((m) => {
    if (m.getDayCount() !== 29 && m.getDayCount() !== 30) throw new Error(`month of ${m.getDayCount()} days`);
    return m.getDayCount() === 30 ? '1' : '0';
  }).join('');
  return [String(year), pad(first.getMonth(), 2) + pad(first.getDay(), 2),
    String(leap ? Math.abs(leap.getMonth()) : 0), lengths];
}

function tableSource(headerLines, records) {
  return headerLines.map((line) => '# ' + line).concat(records.map((r) => r.join('\t')))
    .join('\n') + '\n';
}

function main() {
  const args = process.argv.slice(2);
  const daysAt = args.indexOf('--days');
  const daysFile = daysAt >= 0 ? args[daysAt + 1] : null;
  const outDir = args.filter((a, i) => daysAt < 0 || (i !== daysAt && i !== daysAt + 1))[0];
  if (!outDir || (daysAt >= 0 && !daysFile)) {
    process.stderr.write('usage: node lunar_calendar.js OUTPUT_DIR [--days FILE]\n');
    process.exit(2);
  }
  const problems = checkReference();
  if (problems.length > 0) {
    process.stderr.write('lunar_calendar.js: the engine disagrees with the reference facts:\n  ' +
      problems.join('\n  ') + '\n');
    process.exit(1);
  }

  const years = [];
  for (let year = FIRST_YEAR - 1; year <= LAST_YEAR; year++) years.push(lunarYearRecord(year));

  const termDays = new Map(); // Gregorian year -> 24 days of the month
  const dayLines = [];
  for (let solar = Solar.fromYmd(FIRST_YEAR, 1, 1); solar.getYear() <= LAST_YEAR; solar = solar.next(1)) {
    const lunar = solar.getLunar();
    const term = lunar.getJieQi();
    if (term) {
      const index = TERMS.indexOf(term);
      if (index < 0 || Math.floor(index / 2) + 1 !== solar.getMonth()) {
        throw new Error(`${solar.toYmd()}: term "${term}" outside its month`);
      }
      if (!termDays.has(solar.getYear())) termDays.set(solar.getYear(), new Array(24).fill(0));
      termDays.get(solar.getYear())[index] = solar.getDay();
    }
    if (daysFile) {
      dayLines.push([pad(solar.getYear(), 4) + pad(solar.getMonth(), 2) + pad(solar.getDay(), 2),
        lunar.getMonth(), lunar.getDay(), term || '-', lunar.getYearInGanZhi(),
        lunar.getYearShengXiao()].join('\t'));
    }
  }
  const terms = [];
  for (let year = FIRST_YEAR; year <= LAST_YEAR; year++) {
    const days = termDays.get(year);
    if (!days || days.includes(0)) throw new Error(`${year}: a solar term is missing`);
    terms.push([String(year), days.map((d) => pad(d, 2)).join(' ')]);
  }

  const engine = 'lunar-javascript 1.7.7 (China Standard Time)';
  const yearsText = tableSource([
    `Lunar years ${FIRST_YEAR - 1} .. ${LAST_YEAR} for the emulator's month view.`,
    'Fields: lunar year, Gregorian month and day of its first day (正月初一) in that year,',
    '        leap month (0: none), month lengths in order (1: 30 days, 0: 29 days; the',
    '        leap month follows the month it repeats).',
    `Generated from ${engine}; do not edit.`,
    `Regenerate: ${REGENERATE}`,
  ], years);
  const termsText = tableSource([
    `Solar terms of the Gregorian years ${FIRST_YEAR} .. ${LAST_YEAR} for the emulator's month view.`,
    'Fields: year, the day of the month of each term from 小寒 to 冬至, two per month',
    '        from January to December, separated by blanks.',
    `Generated from ${engine}; do not edit.`,
    `Regenerate: ${REGENERATE}`,
  ], terms);

  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, 'lunar_years.tsv'), yearsText);
  fs.writeFileSync(path.join(outDir, 'solar_terms.tsv'), termsText);
  if (daysFile) fs.writeFileSync(daysFile, dayLines.join('\n') + '\n');
  process.stdout.write(`wrote ${years.length} lunar years and ${terms.length} years of solar terms` +
    ` to ${outDir}` + (daysFile ? ` and ${dayLines.length} days to ${daysFile}` : '') + '\n');
}

main();
