#include "core/game.h"

#include "core/catalogue.h"

Game::Game(Backend& backend)
    : Platform(backend),
      DXDraw1(backend),
      DXImageList1(ImageList1()),
      DXInput1(backend, KeyMap()),
      DXWaveList1(backend),
      DXImageList2(ImageList2()),
      MediaPlayer1(backend),
      DXImageList3(ImageList3()) {}
