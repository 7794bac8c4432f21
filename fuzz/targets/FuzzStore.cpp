/*
 * Fuzzes the database file behind MtSqlInterFace. storeSeeds builds a seed by writing one tip, one
 * news item and one focus section through the store, and returns the file's bytes. fuzzStore
 * overwrites that same file with the input and reads every list back. No returned list may hold a
 * null record, and this includes the focus sections' own news lists.
 */
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "store/MtSqlInterFace.h"

namespace fuzz {

namespace {

// Works on any optional list of pointer-like records. An empty optional passes, and the first null
// record aborts the run.
template <class List>
void expectRecords(const std::optional<List>& list) {
  if (!list) return;
  for (const auto& record : *list) {
    if (!record) std::abort();
  }
}

std::string storePath() { return foundation::documentsDirectory() + "/disclose.sqlite"; }

}  // namespace

std::vector<std::string> storeSeeds() {
  // The old file is removed first, so the seed holds only the records written below.
  std::remove(storePath().c_str());
  auto& store = MtSqlInterFace::shareInstance();
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->m_id = "91001";
  tip->title = "滨江路与学院路口红绿灯坏了两天没人修";
  tip->content = "早晚高峰车辆拥堵，希望尽快修复。";
  tip->imgsArr = {"http://127.0.0.1:8765/media/tip_1.jpg", "http://127.0.0.1:8765/media/tip_2.jpg"};
  tip->audioArr = {"http://127.0.0.1:8765/media/voice_1.mp3"};
  tip->videoArr = {"http://127.0.0.1:8765/media/video_1.mp4"};
  tip->time = "2025-03-05 12:40";
  auto news = std::make_shared<SrvNewsData>();
  news->m_id = "610001";
  news->title = "岚州发布今年首个高温预警";
  news->imgUrl = "http://127.0.0.1:8765/media/list_1.jpg";
  news->imgs = {"http://127.0.0.1:8765/media/gallery_1.jpg", "http://127.0.0.1:8765/media/gallery_2.jpg"};
  news->featureId = "1";
  auto section = std::make_shared<SrvFeaturesData>();
  section->m_id = "1";
  section->column_name = "聚焦";
  section->style = "1";
  section->list = {news};
  store.addToReaded(tip);
  store.addFavoriteData(tip);
  store.insertDataToDiscloseData({tip}, true);
  store.addFavoriteToNewsData(news);
  store.insertDataToNewsData({news}, true);
  store.saveFocusData({section});
  // The seed is the file as it stands after the writes; if the file cannot be read, the seed is
  // empty.
  return {foundation::readWholeFile(storePath()).value_or("")};
}

int fuzzStore(const std::uint8_t* data, std::size_t size) {
  const std::string path = storePath();
  // A journal an earlier input left would be played into this one.
  for (const char* beside : {"-journal", "-wal", "-shm"}) std::remove((path + beside).c_str());
  writeStoredFile(path, std::string(reinterpret_cast<const char*>(data), size));
  auto& store = MtSqlInterFace::shareInstance();
  expectRecords(store.getReadData());
  expectRecords(store.getFavoriteData());
  expectRecords(store.getFavoriteNewsData());
  expectRecords(store.getNewsData(0));
  expectRecords(store.getDiscloseData(0));
  const auto sections = store.getFocusListData();
  expectRecords(sections);
  if (sections) {
    // Each section's list is wrapped in std::optional so the same check covers it.
    for (const auto& section : *sections) expectRecords(std::optional(section->list));
  }
  return 0;
}

}  // namespace fuzz
