// SPDX-License-Identifier: GPL-3.0-or-later
// The import's reduction in DuckDB, for comparison: per-run counts, sums, minima and
// maxima from 0, written as CSV to stdout. The run list and the latest value need the
// file's order, which an SQL aggregate does not keep; they are left out.
//   node reduce-duckdb.js FILE.dat   (with @duckdb/node-api on NODE_PATH)
const { DuckDBInstance } = require('@duckdb/node-api');

(async () => {
    const file = process.argv[2].replace(/'/g, "''");
    const columns = Array.from({ length: 11 }, (_, i) => `'c${i + 1}': 'DOUBLE'`).join(', ');
    const instance = await DuckDBInstance.create(':memory:');
    const connection = await instance.connect();
    const reader = await connection.runAndReadAll(`
        WITH r AS (
            SELECT *, 3.6 * c6 AS v, c4 * (3.6 * c6) / 366.97 AS p
            FROM read_csv('${file}', header = false, delim = ',', columns = {${columns}})
            WHERE c11 >= 0 AND c11 < 5000 AND c11 = floor(c11))
        SELECT c11::INTEGER AS ensaio, count(*)::DOUBLE AS nmostras, sum(c1) AS somacol1,
               sum(c4) AS somaforca, sum(c5) AS somacomb, sum(c6) AS somavel,
               sum(c7) AS somapulsosrde, sum(c8) AS somapulsosrdd, sum(c9) AS somapulsosrte,
               sum(c10) AS somapulsosrtd, sum(p) AS somapot,
               min(c4) AS forcamin, greatest(max(c4), 0) AS forcamax,
               min(v) AS velmin, greatest(max(v), 0) AS velmax,
               min(p) AS potmin, greatest(max(p), 0) AS potmax
        FROM r GROUP BY 1 ORDER BY 1`);
    const names = reader.columnNames();
    const lines = [names.join(',')];
    for (const row of reader.getRowsJS())
        lines.push(row.map(String).join(','));
    process.stdout.write(lines.join('\n') + '\n');
})().catch((error) => {
    console.error(error.message);
    process.exit(1);
});
