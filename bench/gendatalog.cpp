// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a synthetic datalogger file: runs of 500 to 3500 records at 5 Hz with forces,
// fuel volumes, speeds and wheel counts of a tractor at work. The same arguments
// always give the same bytes.
//
//   gendatalog OUTPUT RECORDS [SEED]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

struct SplitMix {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    long between(long low, long high)
    {
        return low + static_cast<long>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
};

void putInt(std::string &out, long value)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long v =
        negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        out += '-';
    while (n)
        out += digits[--n];
}

// value / 10^decimals with exactly that many decimals.
void putFixed(std::string &out, long value, int decimals)
{
    long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    if (value < 0) {
        out += '-';
        value = -value;
    }
    putInt(out, value / scale);
    out += '.';
    const long fraction = value % scale;
    for (long s = scale / 10; s > 0; s /= 10)
        out += static_cast<char>('0' + fraction / s % 10);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gendatalog OUTPUT RECORDS [SEED]\n");
        return 2;
    }
    const long long records = std::atoll(argv[2]);
    SplitMix random{argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20240601ull};
    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    std::string out;
    out.reserve(1 << 20);
    long run = 0;
    long left = 0;
    long index = 0;
    long force = 0; // tenths of kgf, drifting within the run
    long speed = 0; // mm/s
    for (long long r = 0; r < records; ++r) {
        if (left == 0) {
            run = run % 4999 + 1; // every run number once, then again from 1
            left = random.between(500, 3500);
            index = 0;
            force = random.between(9000, 22000);
            speed = random.between(1000, 2500);
        }
        --left;
        force += random.between(-800, 800);
        force = force < 3000 ? 3000 : force > 30000 ? 30000 : force;
        speed += random.between(-60, 60);
        speed = speed < 500 ? 500 : speed > 3000 ? 3000 : speed;
        // 60 counts per turn of a 4 m wheel in 0.2 s; the rear wheels slip a little.
        const long front = speed * 3 / 1000 + random.between(0, 1);
        const long rear = front - random.between(0, 1);
        out += '1';
        out += ',';
        putFixed(out, index * 2, 1); // time in s at 5 Hz
        out += ',';
        putInt(out, index);
        out += ',';
        putFixed(out, force, 1);
        out += ',';
        putFixed(out, random.between(380, 620), 3); // mL
        out += ',';
        putFixed(out, speed, 3); // m/s
        for (long count : {front, front, rear, rear}) {
            out += ',';
            putInt(out, count);
        }
        out += ',';
        putInt(out, run);
        out += '\n';
        ++index;
        if (out.size() > (1 << 20) - 128) {
            std::fwrite(out.data(), 1, out.size(), file);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), file);
    return std::fclose(file) == 0 ? 0 : 1;
}
