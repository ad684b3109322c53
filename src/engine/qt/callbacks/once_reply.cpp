/*
 * Defines the trace category; QtInfoMsg leaves its debug messages off by default.
 */
#include "engine/qt/callbacks/once_reply.h"

namespace engine {

Q_LOGGING_CATEGORY(RepliesTrace, "merchpane.engine.replies", QtInfoMsg)

}  // namespace engine
