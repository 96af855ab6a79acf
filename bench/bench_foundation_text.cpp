// The news line markup against the same rules on libstdc++'s std::regex, in
// the same run, as interleaved pairs (the figure is the median of the pair
// ratios; see PairedTiming.h):
// - NewsMarkup/icu: 1,000 mixed lines (plain words, one link, two links,
//   an image, an image beside a link, unclosed tags) each turned into its
//   piece (NewsMarkup::LinePiece) against NewsMarkup/std_regex, the same two
//   patterns and rules with std::regex on the same lines; target 0.5.
// BD_BENCH_SHORT=1 runs fewer pairs on the same lines.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/PeerCounters.h"
#include "foundation/text/NewsMarkup.h"

namespace {

using Piece = NewsMarkup::Piece;

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = [] {
        std::mt19937 rng(20261227);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const char* words[] = {"season", "robots", "arena", "double coins", "this week", "ladder", "new", "shop"};
        auto some = [&](int n) {
            std::string out;
            for (int i = 0; i < n; ++i) out += std::string(i ? " " : "") + words[pick(0, 7)];
            return out;
        };
        std::vector<std::string> out;
        for (int i = 0; i < 1000; ++i) {
            switch (i % 6) {
                case 0: out.push_back(some(pick(4, 12))); break;
                case 1: out.push_back(some(3) + " [url#http://brawlden.example/" + std::to_string(i) + "]" + some(2) + "[/url] " + some(3)); break;
                case 2: out.push_back("[url#a]" + some(2) + "[/url] and [url#b]" + some(2) + "[/url]"); break;
                case 3: out.push_back(some(2) + "[img#http://cdn.example/" + std::to_string(i) + ".png]redirect:ShopPanel[/img]" + some(2)); break;
                case 4: out.push_back("[url#x]" + some(2) + "[/url][img#p]" + some(1) + "[/img]"); break;
                default: out.push_back("[url#x]" + some(6) + " [y" + some(2)); break;
            }
        }
        return out;
    }();
    return lines;
}

// The same rules on std::regex.
std::optional<Piece> StdRegexPiece(const std::string& line) {
    static const std::regex image(NewsMarkup::ImagePattern);
    static const std::regex link(NewsMarkup::LinkPattern);
    std::smatch m;
    if (std::regex_search(line, m, image)) return Piece{NewsMarkup::Kind::Image, m[3].str(), m[2].str()};
    auto begin = std::sregex_iterator(line.begin(), line.end(), link);
    const auto end = std::sregex_iterator();
    if (begin == end) return Piece{NewsMarkup::Kind::Text, line, {}};
    const std::smatch first = *begin;
    if (++begin != end) return std::nullopt;
    return Piece{NewsMarkup::Kind::HyperLink, first.prefix().str() + first[3].str() + first.suffix().str(), first[2].str()};
}

void BM_NewsMarkupIcu(benchmark::State& state) {
    const std::vector<std::string>& lines = Lines();
    std::vector<std::optional<Piece>> ours(lines.size()), peer(lines.size());
    auto runOurs = [&] {
        for (size_t i = 0; i < lines.size(); ++i) ours[i] = NewsMarkup::LinePiece(lines[i]);
        benchmark::DoNotOptimize(ours.data());
    };
    auto runPeer = [&] {
        for (size_t i = 0; i < lines.size(); ++i) peer[i] = StdRegexPiece(lines[i]);
        benchmark::DoNotOptimize(peer.data());
    };
    runOurs();
    runPeer();
    if (ours != peer) throw std::runtime_error("the markup and its std::regex form disagree");
    bench::TimeAgainstPeer(state, runOurs, runPeer, "std_regex", 0.5);
}
BENCHMARK(BM_NewsMarkupIcu)->Name("NewsMarkup/icu");

void BM_NewsMarkupStdRegex(benchmark::State& state) {
    const std::vector<std::string>& lines = Lines();
    for (auto _ : state)
        for (const std::string& line : lines) benchmark::DoNotOptimize(StdRegexPiece(line));
}
BENCHMARK(BM_NewsMarkupStdRegex)->Name("NewsMarkup/std_regex");

}  // namespace
