#pragma once

// What the compose toolbar reports a tap on; a media button's tag is its
// number.
enum class SetoutMediaType : int { photo = 0, video = 1, voice = 2, place = 3 };
