// The direction codes the game keeps in WantedDir, HeroDir and each ghost's
// direction; 0 stands for a direction not yet set.
#pragma once

constexpr int Up = 1, Down = 2, Right = 3, Left = 4;
