#include "engine/qt/printing/print_queue.h"

#include <QTemporaryFile>
#include <cmath>
#include <cups/cups.h>
#include <memory>

#include "engine/qt/printing/invisible_text.h"

namespace engine {

namespace {

constexpr double kHundredthsMmPerPoint = 2540.0 / 72.0;
constexpr int kSameSize = 100;  // hundredths of a millimetre

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
struct OptionsFree {
  int count = 0;
  cups_option_t* options = nullptr;
  ~OptionsFree() { cupsFreeOptions(count, options); }
};

bool TakesCustomSizes(cups_dest_t* dest, cups_dinfo_t* info) {
  ipp_attribute_t* media = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA);
  for (int i = 0; media && i < ippGetCount(media); ++i) {
    const char* name = ippGetString(media, i, nullptr);
    if (name && qstrncmp(name, "custom_min_", 11) == 0) return true;
  }
  return false;
}

// The queue's name for a paper of |points|, either way round: its own size of that paper, else that paper
// as a size of its own where the queue takes those; empty where it has none close to it.
QString MediaFor(const QString& printer, const QSizeF& points) {
  if (points.isEmpty()) return QString();
  std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr));
  if (!dest) return QString();
  std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) return QString();
  const int a = static_cast<int>(std::lround(points.width() * kHundredthsMmPerPoint));
  const int b = static_cast<int>(std::lround(points.height() * kHundredthsMmPerPoint));
  // The service answers with the nearest size it has, a larger sheet where it has none of this one: only
  // the same paper, within a millimetre, is the page's.
  cups_size_t size{};
  if (cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest.get(), info.get(), std::min(a, b), std::max(a, b),
                             CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
      std::abs(size.width - std::min(a, b)) <= kSameSize && std::abs(size.length - std::max(a, b)) <= kSameSize)
    return QString::fromUtf8(size.media);
  if (TakesCustomSizes(dest.get(), info.get()))
    return QStringLiteral("Custom.%1x%2mm").arg(std::min(a, b) / 100.0).arg(std::max(a, b) / 100.0);
  return QString();
}

}  // namespace

QueueOptions OptionsFor(const QueueJob& job, const QString& media) {
  QueueOptions options{
      {QStringLiteral("copies"), QString::number(std::max(1, job.copies))},
      {QStringLiteral("sides"), job.sides},
      {QStringLiteral("print-color-mode"), job.colour ? QStringLiteral("color") : QStringLiteral("monochrome")},
      // A page larger than the paper is shrunk to fit; a smaller one keeps its size.
      {QStringLiteral("print-scaling"), QStringLiteral("auto")},
  };
  if (job.copies > 1)
    options.emplace_back(QStringLiteral("multiple-document-handling"),
                         job.collate ? QStringLiteral("separate-documents-collated-copies")
                                     : QStringLiteral("separate-documents-uncollated-copies"));
  if (!media.isEmpty()) options.emplace_back(QStringLiteral("media"), media);
  if (!job.pageRanges.isEmpty()) options.emplace_back(QStringLiteral("page-ranges"), job.pageRanges);
  return options;
}

QString SendToQueue(const QueueJob& job, const QByteArray& pdf) {
  // The print service would turn pages with the engine's hidden bold text into pictures.
  const QByteArray sent = WithoutTransparentText(pdf);
  QTemporaryFile file;
  if (!file.open() || file.write(sent) != sent.size() || !file.flush()) return file.errorString();
  OptionsFree options;
  for (const auto& [name, value] : OptionsFor(job, MediaFor(job.printer, job.pagePoints)))
    options.count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), options.count, &options.options);
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, job.printer.toUtf8().constData(), file.fileName().toUtf8().constData(),
                                job.title.toUtf8().constData(), options.count, options.options);
  if (id > 0) return QString();
  const QString reason = QString::fromUtf8(cupsLastErrorString());
  return reason.isEmpty() ? QStringLiteral("the print service refused the job") : reason;
}

}  // namespace engine
