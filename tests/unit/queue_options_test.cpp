// What a print queue is asked for a job: the person's choices, and the document's own paper where the queue
// has it.
#include <gtest/gtest.h>

#include <map>

#include "engine/qt/printing/print_queue.h"

namespace {

using Options = std::map<QString, QString>;

// Checks the name and value pairs engine::OptionsFor makes from a queue job and a media name.
// AsMap drops their order, so the cases do not depend on it, and reports a name given twice, which
// a map alone would hide. Whole maps are compared, so an option too many fails just as a missing
// one does.
Options AsMap(const engine::QueueOptions& options) {
  Options map;
  for (const auto& [name, value] : options)
    EXPECT_TRUE(map.emplace(name, value).second) << name.toStdString() << " asked twice";
  return map;
}

// The printer's name is the same in each job and is expected in no option. Empty ranges mean no
// page-ranges option at all.
engine::QueueJob Job(int copies, bool collate, const char* sides, bool colour, const char* ranges = "") {
  engine::QueueJob job;
  job.printer = QStringLiteral("label");
  job.copies = copies;
  job.collate = collate;
  job.sides = QString::fromLatin1(sides);
  job.colour = colour;
  job.pageRanges = QString::fromLatin1(ranges);
  return job;
}

TEST(QueueOptions, TheJobAsksForWhatThePersonChoseAndThePapersOwnSize) {
  // What a single one-sided copy in colour asks for. Options left out here, such as media, must be
  // absent unless a case adds them.
  const Options base{{"copies", "1"}, {"sides", "one-sided"}, {"print-color-mode", "color"}, {"print-scaling", "auto"}};
  auto with = [&](Options more) {
    Options all = base;
    // Assigned, not inserted: insert would keep the base's value, so "copies" would stay "1" where
    // a case wants "3".
    for (const auto& [name, value] : more) all[name] = value;
    return all;
  };
  const struct {
    const char* name;
    // Zero copies must be asked for as "1". Collating matters only from two copies up: with one,
    // true and false both expect no multiple-document-handling.
    engine::QueueJob job;
    // Empty leaves the queue on its own paper, with no media option; any other name here is
    // expected back unchanged.
    const char* media;
    Options expected;
  } cases[] = {
      {"one copy, the queue's own paper", Job(1, true, "one-sided", true), "", base},
      {"the document's paper where the queue has it", Job(1, true, "one-sided", true), "oe_100x150mm_100x150mm",
       with({{"media", "oe_100x150mm_100x150mm"}})},
      {"no copies asked: one", Job(0, true, "one-sided", true), "", base},
      {"collated copies", Job(3, true, "one-sided", true), "",
       with({{"copies", "3"}, {"multiple-document-handling", "separate-documents-collated-copies"}})},
      {"uncollated copies", Job(2, false, "one-sided", true), "",
       with({{"copies", "2"}, {"multiple-document-handling", "separate-documents-uncollated-copies"}})},
      {"one copy is never told how to collate", Job(1, false, "one-sided", true), "", base},
      {"both sides in black", Job(1, true, "two-sided-long-edge", false), "",
       with({{"sides", "two-sided-long-edge"}, {"print-color-mode", "monochrome"}})},
      {"some pages", Job(1, true, "one-sided", true, "1-3,5"), "A4", with({{"page-ranges", "1-3,5"}, {"media", "A4"}})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AsMap(engine::OptionsFor(c.job, QString::fromLatin1(c.media))), c.expected) << c.name;
}

}  // namespace
