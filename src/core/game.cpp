#include "core/game.h"

#include "core/catalogue.h"

Game::Game(Backend& backend, std::string_view language)
    : Platform(backend),
      DXDraw1(backend),
      DXImageList1(ImageList1(language)),
      DXInput1(backend, KeyMap()),
      DXWaveList1(backend),
      DXImageList2(ImageList2(language)),
      MediaPlayer1(backend),
      DXImageList3(ImageList3(language)),
      Language(LanguageWords(language)) {}
