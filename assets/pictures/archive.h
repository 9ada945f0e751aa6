// The three kinds of picture file, assembled from the picture makers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures.h"

namespace pictures {

// The pictures of "sprites.dat", in SpriteId order.
std::vector<PictureSprite> makeSpriteFileSprites();
// Concatenated records; false when a record does not fit the format.
bool recordsOf(const std::vector<PictureSprite>& sprites, std::vector<uint8_t>& out);
// "language.dat": the counts, the names, one picture per language, then the
// loading animation.
bool languageFileOf(const std::vector<Language>& languages, std::vector<uint8_t>& out);
// A language's picture file: its word pictures, in SpriteId order.
std::vector<PictureSprite> makeWordSprites(const Language& language);

// Bytes the game holds once a sprite is decoded: width x height x depth summed.
uint64_t decodedBytes(const PictureSprite& sprite);

}  // namespace pictures
