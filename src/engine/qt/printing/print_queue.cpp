#include "engine/qt/printing/print_queue.h"

#include <cmath>
#include <cups/cups.h>
#include <memory>
#include <optional>

#include "engine/qt/printing/invisible_text.h"
#include "engine/qt/printing/service_line.h"

namespace engine {

namespace {

constexpr double kHundredthsMmPerPoint = 2540.0 / 72.0;
constexpr int kSameSize = 100;  // hundredths of a millimetre
// A service that takes longer than this to say anything at all is not answering: the person hears so while
// it is still worth waiting for a printer.
constexpr int kAskMs = 5000;
// A document on its way is given up after this long without progress.
constexpr int kSilenceMs = 20000;
constexpr qsizetype kChunk = 64 * 1024;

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

struct Hundredths {
  int width;  // the shorter side
  int length;
};

Hundredths SizeOf(const QSizeF& points) {
  const int a = static_cast<int>(std::lround(points.width() * kHundredthsMmPerPoint));
  const int b = static_cast<int>(std::lround(points.height() * kHundredthsMmPerPoint));
  return {std::min(a, b), std::max(a, b)};
}

// Whether the queue makes paper of |size| itself: a size of its own within the smallest and largest it
// says it takes. One outside them would be fed as asked (metres of a roll) or refused.
bool TakesAsCustom(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, Hundredths size) {
  ipp_attribute_t* media = cupsFindDestSupported(http, dest, info, CUPS_MEDIA);
  std::optional<Hundredths> least, most;
  for (int i = 0; media && i < ippGetCount(media); ++i) {
    const char* name = ippGetString(media, i, nullptr);
    const bool isLeast = name && qstrncmp(name, "custom_min_", 11) == 0;
    const bool isMost = name && qstrncmp(name, "custom_max_", 11) == 0;
    // Copied at once: libcups answers every such name in one buffer of its own.
    const pwg_media_t* found = isLeast || isMost ? pwgMediaForPWG(name) : nullptr;
    if (!found) continue;
    (isLeast ? least : most) = Hundredths{std::min(found->width, found->length), std::max(found->width, found->length)};
  }
  return least && most && size.width >= least->width - kSameSize && size.length >= least->length - kSameSize &&
         size.width <= most->width + kSameSize && size.length <= most->length + kSameSize;
}

// The queue's name for a paper of |points|, either way round: its own size of that paper, else that paper
// as a size of its own where the queue takes it; empty where it has neither.
QString MediaFor(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const QSizeF& points) {
  if (points.isEmpty()) return QString();
  const Hundredths size = SizeOf(points);
  // The service answers with the nearest size it has, a larger sheet where it has none of this one: only
  // the same paper, within a millimetre, is the page's.
  cups_size_t found{};
  if (cupsGetDestMediaBySize(http, dest, info, size.width, size.length, CUPS_MEDIA_FLAGS_DEFAULT, &found) &&
      std::abs(found.width - size.width) <= kSameSize && std::abs(found.length - size.length) <= kSameSize)
    return QString::fromUtf8(found.media);
  if (TakesAsCustom(http, dest, info, size))
    return QStringLiteral("Custom.%1x%2mm").arg(size.width / 100.0).arg(size.length / 100.0);
  return QString();
}

QString LastReason(const char* otherwise) {
  const QString reason = QString::fromUtf8(cupsLastErrorString());
  return reason.isEmpty() || cupsLastError() == IPP_STATUS_OK ? QString::fromUtf8(otherwise) : reason;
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

QueueList ListQueues() {
  QueueList list;
  ServiceLine line(kAskMs);
  if (!line.http()) {
    list.state = line.State();
    return list;
  }
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(line.http(), &dests);
  for (int i = 0; i < count; ++i) {
    QString name = QString::fromUtf8(dests[i].name);
    if (dests[i].instance) name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
    list.names << name;
    if (dests[i].is_default) list.defaultName = name;
  }
  cupsFreeDests(count, dests);
  list.state = count > 0 ? ServiceState::kAnswered : line.State();
  return list;
}

QueuePaper PaperIn(const QString& printer, const QSizeF& pagePoints) {
  QueuePaper paper;
  ServiceLine line(kAskMs);
  std::unique_ptr<cups_dest_t, DestFree> dest(
      line.http() ? cupsGetNamedDest(line.http(), printer.toUtf8().constData(), nullptr) : nullptr);
  std::unique_ptr<cups_dinfo_t, InfoFree> info(dest ? cupsCopyDestInfo(line.http(), dest.get()) : nullptr);
  paper.state = line.State();
  if (!info) return paper;
  paper.media = MediaFor(line.http(), dest.get(), info.get(), pagePoints);
  // The queue's own default, as a job without a paper of its own gets it (cupsGetDestMediaDefault answers
  // with a paper the queue merely has ready).
  ipp_attribute_t* fallback = cupsFindDestDefault(line.http(), dest.get(), info.get(), CUPS_MEDIA);
  const pwg_media_t* used = fallback ? pwgMediaForPWG(ippGetString(fallback, 0, nullptr)) : nullptr;
  if (paper.media.isEmpty() && used) {
    paper.usedPoints = QSizeF(used->width, used->length) / kHundredthsMmPerPoint;
    if (pagePoints.width() > pagePoints.height()) paper.usedPoints.transpose();
  }
  paper.state = line.State();
  return paper;
}

QueueSent SendToQueue(const QueueJob& job, const QByteArray& pdf) {
  // The print service would turn pages with the engine's hidden bold text into pictures.
  const QByteArray sent = WithoutTransparentText(pdf);
  ServiceLine line(kSilenceMs);
  if (!line.http()) return {0, QStringLiteral("the print service could not be reached")};
  std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(line.http(), job.printer.toUtf8().constData(), nullptr));
  if (!dest) return {0, LastReason("the print service does not know the printer"), 
                    line.State() == ServiceState::kAnswered};
  std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(line.http(), dest.get()));
  if (!info) return {0, LastReason("the print service did not describe the printer")};
  OptionsFree options;
  for (const auto& [name, value] : OptionsFor(job, MediaFor(line.http(), dest.get(), info.get(), job.pagePoints)))
    options.count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), options.count, &options.options);
  const QByteArray title = job.title.toUtf8();
  int id = 0;
  if (cupsCreateDestJob(line.http(), dest.get(), info.get(), &id, title.constData(), options.count, options.options) !=
          IPP_STATUS_OK ||
      id <= 0)
    return {0, LastReason("the print service refused the job")};
  line.Progressed();
  if (cupsStartDestDocument(line.http(), dest.get(), info.get(), id, title.constData(), CUPS_FORMAT_PDF, 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE)
    return {0, LastReason("the print service did not take the document")};
  for (qsizetype at = 0; at < sent.size(); at += kChunk) {
    if (cupsWriteRequestData(line.http(), sent.constData() + at, static_cast<size_t>(std::min(kChunk, sent.size() - at))) !=
        HTTP_STATUS_CONTINUE)
      return {0, LastReason("the document did not reach the print service")};
    line.Progressed();
  }
  if (cupsFinishDestDocument(line.http(), dest.get(), info.get()) != IPP_STATUS_OK)
    return {0, LastReason("the print service did not take the document")};
  return {id, QString()};
}

std::optional<PrintTrouble> QueueTrouble(const QString& printer) {
  ServiceLine line(kAskMs);
  std::unique_ptr<cups_dest_t, DestFree> dest(
      line.http() ? cupsGetNamedDest(line.http(), printer.toUtf8().constData(), nullptr) : nullptr);
  if (!dest) return std::nullopt;
  const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
  return TroubleOf(ipp_state::kJobPending, state ? atoi(state) : 0,
                   QString::fromUtf8(reasons ? reasons : "").split(QLatin1Char(','), Qt::SkipEmptyParts));
}

}  // namespace engine
