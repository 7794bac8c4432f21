// What the text layout's bound of work lets through, and what it costs: a
// text far longer than any box, laid out at a tip page's width (351 points,
// the default 20-point size, no height limit), once of each kind. Prose in
// any mix of scripts runs up to the bound; the costly kinds (runs without
// a break, tags, spaces, short lines, stacked marks, a script to each
// character) are cut far sooner. Each row's label gives the characters
// shaped; the time is one text's layout, which a list row without a limit
// of lines takes in one turn. The last row lays paragraphs of prose out in
// a tip page's box of 10,000 points, which cuts them at a line of one
// paragraph, where the last line shown ends in an ellipsis.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/graphics/Text.h"
#include "support/BenchMain.h"

namespace {

using graphics::AttributedText;
using graphics::Font;

std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return count;
}

// Some 100,000 characters of each, so that every kind is cut.
constexpr std::size_t kBytes = 300000;

void layOut(benchmark::State& state, std::string_view unit, graphics::Size box = {351, graphics::kUnlimited},
            const graphics::TextOptions& options = {}) {
  // A kind's unit is mixed with a count, kept across the repetitions, so
  // that no layout is measured from what an earlier one kept.
  const Font font = Font::systemFont(20);
  const std::string text = repeated(unit, kBytes);
  static std::size_t round = 0;
  std::size_t shaped = 0;
  for (auto _ : state) {
    const AttributedText plain = AttributedText::plain(std::to_string(round++) + text, font);
    benchmark::DoNotOptimize(graphics::measureText(plain, box, options));
    shaped = graphics::shapedLength(plain, box, options);
  }
  state.SetLabel(std::to_string(characters(std::string_view(text).substr(0, shaped))) + " characters shaped");
}

void Chinese(benchmark::State& state) {
  layOut(state, "城东片区雨后积水严重，多个小区门口的排水沟被落叶堵住，居民出行十分不便，希望有关部门尽快疏通。");
}
void English(benchmark::State& state) {
  layOut(state, "Readers can send the newsroom a tip with photos and a short clip, and read what others sent. ");
}
void ChineseWithLatinWords(benchmark::State& state) { layOut(state, "今天小区的WiFi又断了，物业说要等5G基站修好，APP也打不开，"); }
void OneLetter(benchmark::State& state) { layOut(state, "x"); }
void Spaces(benchmark::State& state) { layOut(state, " "); }
void Tags(benchmark::State& state) { layOut(state, "<b>"); }
void ShortLines(benchmark::State& state) { layOut(state, "行\n"); }
void StackedMarks(benchmark::State& state) { layOut(state, "岚\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308"); }
void AScriptToEachCharacter(benchmark::State& state) { layOut(state, "岚a汐b"); }
void JoinedEmoji(benchmark::State& state) {
  layOut(state, "\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\u200D");
}
void ParagraphsCutByATipBox(benchmark::State& state) {
  layOut(state, "城东片区雨后积水严重，多个小区门口的排水沟被落叶堵住，居民出行十分不便，希望有关部门尽快疏通。\n",
         {351, 10000}, {graphics::TextAlignment::Left, graphics::LineBreakMode::TruncateTail, 0});
}

BENCHMARK(Chinese)->Unit(benchmark::kMillisecond);
BENCHMARK(English)->Unit(benchmark::kMillisecond);
BENCHMARK(ChineseWithLatinWords)->Unit(benchmark::kMillisecond);
BENCHMARK(OneLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(Spaces)->Unit(benchmark::kMillisecond);
BENCHMARK(Tags)->Unit(benchmark::kMillisecond);
BENCHMARK(ShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(StackedMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(AScriptToEachCharacter)->Unit(benchmark::kMillisecond);
BENCHMARK(JoinedEmoji)->Unit(benchmark::kMillisecond);
BENCHMARK(ParagraphsCutByATipBox)->Unit(benchmark::kMillisecond);

}  // namespace

LANXI_BENCHMARK_MAIN();
