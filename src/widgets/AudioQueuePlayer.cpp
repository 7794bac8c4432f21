/*
 * The silent player's one method: it ignores its bytes and returns.
 */
#include "widgets/AudioQueuePlayer.h"

void AudioQueuePlayer::play(const unsigned char*, std::int64_t) {}
