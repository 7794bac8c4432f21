#pragma once
#include <array>
#include <cstddef>

// The tip lines of the region the portal serves, in the order the reader
// sees them: the portal's own, newspapers, broadcasters and news sites, and
// the public complaint lines behind the regional capital's area code. Each
// number is shown as it is dialled, except the one line reached through an
// extension.
struct TipHotline {
  const char* name;
  const char* number;
};

inline constexpr std::array<TipHotline, 20> kTipHotlines{{
    {"澜屿网", "0590-88660000"},
    {"汐江日报", "0590-87230001"},
    {"汐江商报", "0590-87230002"},
    {"汐江新闻网", "0590-87230003"},
    {"澜东日报", "0590-87110110"},
    {"澜州日报", "0590-87550001"},
    {"澜州晨报", "0590-87550002"},
    {"澜州晚报", "0590-87550003"},
    {"澜州电视台《新闻现场》", "0590-87660001"},
    {"澜州电视台《帮帮热线》", "0590-87660002"},
    {"云港新闻网", "0590-86123456#8001"},
    {"云港日报", "0590-86120001"},
    {"云港晚报", "0590-86120002"},
    {"青禾日报", "0590-85330001"},
    {"澜州市长热线", "0590-12345"},
    {"消费者投诉举报专线电话", "0590-12315"},
    {"法律援助专线", "0590-12348"},
    {"食品药品质量投诉（食药监局）", "0590-12331"},
    {"价格投诉（物价局）", "0590-12358"},
    {"卫生热线（卫生局）", "0590-12320"},
}};

// The line whose number carries "#" and an extension, which a phone URL
// cannot: it is dialled without them.
inline constexpr std::size_t kExtensionHotline = 10;
