// Level music 9 to 16: the chase grows harder, the tempo faster and the
// beat heavier, up to the last level's ever-quickening march. The notation
// is explained at the top of pieces_early_levels.cpp.
#include "pieces.h"

namespace music {

// Returns eight scores for ParsePiece, in which a few short sections are written once and the form
// plays them again with other settings. A setting holds until it is replaced, so moving a line of
// the form changes how later passes sound. A key replaces the former one instead of adding to it:
// the two lines with key=2 in level 10 both play at 2, and key=0 at the end of level 15 returns to
// the written pitch. Octave and note length likewise run on from line to line of one voice, but
// start afresh in each section.
std::vector<PieceText> LateLevelPieces() {
    // Level 16 rests on ramp: a pass glides to its goal and the next starts there, so ramp=140
    // sets out from the 120 reached before it, and the king pass after ramp=240 stays at 240. Its
    // closing word crash has no equals sign and so names a section, not the setting of that name.
    // In level 15 the bracket [>c <b-]4 ends in the octave it began in; with an unmatched > each
    // repeat would climb an octave. Level 13 is in 6/8, where a bar lasts three quarters, so its
    // tail of 3 is one whole bar.
    return {
        {"level9.mid", R"(
# Level 9 -- the opening of "Eine kleine Nachtmusik", K. 525, Wolfgang
# Amadeus Mozart (1787), public domain, its second section newly written,
# for strings and harpsichord over a modern beat.
tempo 156
meter 4/4
tail 2
track lead   ch 1 prog 40 vol 86 pan 64
track double ch 5 prog 48 vol 68  pan 40
track bass   ch 2 prog 42 vol 100
track comp   ch 3 prog 6  vol 62  pan 85
track drums  ch 10 vol 90

section allegro
chords G | G | D7 | D7 | G | D7 G | G | D7 G |
lead   o4 l8 g4 r d g4 r d | g d g b >d4 r4 | c4 r <a >c4 r <a | >c <a f+ a d4 r4 |
lead         g g g b a g g f+ | f+ f+ a >c <f+ a g4 | g g g b a g g f+ | f+ a >c <f+ g4 r4 |

section answer
chords D . A7 . | G D | G D | A7 D | D . A7 . | G G D G | D A7 A7 D | D |
lead   o5 l8 d4 c+16 d16 e16 d16 c+ d e f+ | g4 f+ e d4 r4 | <b4 a16 b16 a16 g16 f+ g a f+ | e4 a4 d4 r4 |
lead         >d4 c+16 d16 e16 d16 c+ d e f+ | g4 b4 a4 g4 | f+ a g e d c+ d e | d4 <a4 >d4 r4 |

form
  bass=walk comp=arp drums=chase allegro answer
  lead=48 double=40 doubling=12 allegro answer
  key=5 lead=40 double=48 doubling=-12 comp=arp16 allegro answer
  key=2 lead=41 doubling=off bass=octave drums=double allegro answer
  key=7 lead=40 double=48 doubling=12 allegro answer
)"},
        {"level10.mid", R"(
# Level 10 -- "Rondo alla Turca" from the Piano Sonata K. 331, Wolfgang
# Amadeus Mozart (1783), public domain: its opening figure and its march
# refrain, the rest of each strain freely continued, for piano, xylophone
# and a Janissary band of drums and cymbals.
tempo 150
meter 4/4
tail 2
track lead   ch 1 prog 1  vol 105 pan 64
track double ch 5 prog 13 vol 85  pan 40
track bass   ch 2 prog 33 vol 100
track comp   ch 3 prog 0  vol 70  pan 85
track drums  ch 10 vol 90

section turca
chords Am | E Am | E . Dm Am | E | Am | E Am | E7 | Am |
lead   o5 c8 r8 d16 c16 <b16 >c16 e8 r8 f16 e16 d+16 e16 | b16 a16 g+16 a16 b16 a16 g+16 a16 >c4 <a8 >c8 |
lead   o5 b8 a8 g+8 a8 e8 f8 d8 c8 | <b8 a8 b8 >c8 <b4 b16 a16 g+16 a16 |
lead   o5 c8 r8 d16 c16 <b16 >c16 e8 r8 f16 e16 d+16 e16 | b16 a16 g+16 a16 b16 a16 g+16 a16 >c4 <a8 >c8 |
lead   o5 b8 >c8 d8 c8 <b8 a8 g+8 b8 | a4 e4 a4 r4 |

section march
chords A . . E | A . . E | D E | A | A . . E | A . . E | D E | A E |
lead   o4 a8 b8 >c+4 c+8 d16 c+16 <b16 a16 g+8 | a8 b8 >c+4 c+8 d16 c+16 <b16 a16 g+8 |
lead      f+8 g+8 a8 b8 g+8 e8 a8 b8 | >c+8 <b8 a8 g+8 a4 r4 |
lead      a8 b8 >c+4 c+8 d16 c+16 <b16 a16 g+8 | a8 b8 >c+4 c+8 d16 c+16 <b16 a16 g+8 |
lead      f+8 g+8 a8 b8 g+8 e8 a8 b8 | >c+8 <b8 a8 g+8 a4 b16 a16 g+16 a16 |

form
  bass=oompah comp=offbeat drums=march turca march
  lead=13 double=1 doubling=-12 turca march
  key=2 lead=61 double=13 doubling=12 bass=two drums=chase comp=skank turca march
  key=2 lead=1 double=61 doubling=-12 turca march
  key=5 lead=13 double=1 doubling=12 bass=octave drums=double turca march
)"},
        {"level11.mid", R"(
# Level 11 -- the galop from "Orpheus in the Underworld", Jacques
# Offenbach (1858), public domain, the famous can-can, its trio newly
# written: a breakneck dance for brass, piccolo and snare.
tempo 160
meter 4/4
tail 2
track lead   ch 1 prog 56 vol 100 pan 64
track double ch 5 prog 72 vol 80  pan 40
track bass   ch 2 prog 58 vol 100
track comp   ch 3 prog 61 vol 65  pan 85
track drums  ch 10 vol 90

section galop
chords C . G7 . | C . F . | G7 | C . G7 . | C . G7 . | C . F . | G7 | C . G7 C |
lead   o5 c2 d8 f8 e8 d8 | g4 g4 g8 a8 e8 f8 | d4 d4 d8 f8 e8 d8 | c8 >c8 <b8 a8 g8 f8 e8 d8 |
lead      c2 d8 f8 e8 d8 | g4 g4 g8 a8 e8 f8 | d4 d4 d8 f8 e8 d8 | c8 g8 e8 d8 c4 r4 |

section trio
chords F | C7 | F . C7 . | C7 F | F | C7 | F . C7 . | F |
lead   o5 a8 f8 a8 >c8 <a4 f4 | g8 e8 g8 b-8 g4 e4 | f8 a8 >c8 f8 e8 d8 c8 <b-8 | a4 g4 f4 r4 |
lead      a8 f8 a8 >c8 <a4 f4 | g8 e8 g8 b-8 g4 e4 | f8 g8 a8 b-8 >c8 d8 e8 c8 | f4 c4 f4 r4 |

form
  bass=oompah comp=offbeat drums=polka galop galop
  lead=72 double=56 doubling=-12 trio
  lead=56 double=72 doubling=12 galop galop
  key=2 lead=40 double=56 comp=pulse drums=gallop trio galop
  key=2 lead=56 double=72 doubling=12 bass=octave galop
  key=5 lead=72 double=56 doubling=-12 trio galop
  key=5 lead=56 double=72 doubling=12 drums=double galop galop
)"},
        {"level12.mid", R"(
# Level 12 -- "Geisterjagd", a new tune: a driving riff in E minor for
# synthesizers, with a brighter second half in G that falls back to the
# riff.
tempo 160
meter 4/4
tail 2
track lead   ch 1 prog 81 vol 88  pan 64
track double ch 5 prog 80 vol 75  pan 40
track bass   ch 2 prog 38 vol 100
track comp   ch 3 prog 89 vol 70  pan 85
track drums  ch 10 vol 95

section riff
chords Em . D C | Em Am Em B7 | Em . D C | G Em | C G | D Em | Am Em | B7 |
lead   o4 l8 e e b e >d <e >c <e | b e a e g e f+ e | e e b e >d <e >c <e | b4 >d4 e4 <b4 |
lead         >e4 d c <b4 a g | f+4 g a b4 e4 | >c4 <b a g4 f+ e | d+4 f+4 b4 r4 |

section lift
chords G | Am | G | C G | D | Em | Am B7 | Em |
lead   o4 l8 g4 g a b4 g4 | a4 a b >c4 <a4 | b4 b >c d4 <b4 | >e4 d4 c4 <b4 |
lead         a4 a g f+4 d4 | g4 g f+ e4 <b4 | >c4 <a4 b4 d+4 | e2 r2 |

form
  bass=octave comp=stabs drums=chase riff riff
  lift
  doubling=12 riff
  key=2 comp=arp16 drums=double lift riff
  key=2 lead=30 doubling=-12 riff lift
  key=5 lead=81 double=30 doubling=12 bass=rock riff riff
  key=5 lift riff
)"},
        {"level13.mid", R"(
# Level 13 -- "Tarantella del castello", a new tune in the manner of a
# Neapolitan tarantella: D minor, then F major, mandolin and accordion with
# tambourine, faster with every round.
tempo 200
meter 6/8
tail 3
track lead   ch 1 prog 21 vol 100 pan 64
track double ch 5 prog 40 vol 85  pan 40
track bass   ch 2 prog 32 vol 100
track comp   ch 3 prog 24 vol 70  pan 85
track drums  ch 10 vol 90

section dance
chords Dm | A7 | Gm Dm | A7 | Dm | A7 | Gm A7 | Dm |
lead   o4 l8 a >d e f e d | c+ d e a4 r | g f e f e d | e4. <a4. |
lead         a >d e f e d | c+ d e a4 r | b- a g f e c+ | d4. d4 r |

section song
chords F | C7 | F | F | F | C7 | Dm A7 | Dm A7 |
lead   o5 l8 c4 f a4 f | g4 e c4 e | f g a b- a g | f4. c4. |
lead         c4 f a4 >c | <b-4 g e4 c | d e f e d c+ | d4. <a4. |

form
  bass=tarant comp=jig drums=tarant dance dance song
  lead=40 double=21 doubling=12 dance song
  tempo=208 key=2 lead=21 double=40 doubling=-12 dance dance song
  lead=40 double=21 doubling=12 dance song
  tempo=216 key=5 lead=21 double=40 doubling=12 comp=jigpad dance dance song
  lead=40 double=21 doubling=-12 dance song
  tempo=224 key=7 lead=21 double=40 doubling=12 comp=jig drums=jig dance dance song dance
)"},
        {"level14.mid", R"(
# Level 14 -- "Spukschloss-Galopp", a new tune: a galloping C minor chase
# for distorted guitars, brass and a heavy beat, with a heroic middle in
# E-flat.
tempo 168
meter 4/4
tail 2
track lead   ch 1 prog 30 vol 95  pan 64
track double ch 5 prog 61 vol 80  pan 40
track bass   ch 2 prog 34 vol 100
track comp   ch 3 prog 29 vol 65  pan 85
track drums  ch 10 vol 95

section gallop
chords Cm | G | Cm | Fm G | Cm | G7 | Ab . Cm . | G Cm |
lead   o4 l16 c8 c c e-8 e- e- g8 g g >c8 <g g | b8 b b g8 g g d8 d d g4 |
lead          c8 c c e-8 e- e- g8 g g >c8 <g g | a-8 a- a- f8 f f d8 d d <b8 >d8 |
lead       l8 >c d e- f g4 e-4 | f e- d c <b4 g4 | a- b >c d e- f g e- | d4 <b4 >c4 r4 |

section hero
chords Eb | Fm Bb | Eb Bb | Cm G | Cm | Fm G | Ab G | Cm |
lead   o4 l8 e- g b- >e- d4 <b-4 | >c <a- f a- b-2 | g b- >e- g f4 d4 | e-4 d4 c4 <b4 |
lead         >c e- g >c <b4 g4 | a- f d f g4 d4 | e- c <a- >c d <b g b | >c2 r2 |

form
  bass=gallop comp=stabs drums=gallop gallop gallop
  hero
  lead=61 double=30 doubling=-12 gallop gallop
  key=2 lead=30 double=61 doubling=12 drums=metal hero gallop
  key=2 lead=29 doubling=-12 gallop
  key=5 lead=30 double=61 doubling=12 bass=drive hero gallop gallop
)"},
        {"level15.mid", R"(
# Level 15 -- "Flight of the Bumblebee" from "The Tale of Tsar Saltan",
# Nikolai Rimsky-Korsakov (1900), public domain: the buzzing chromatic
# runs, their trills freely continued, for violin and flute over a fast
# beat, climbing through three keys.
tempo 150
meter 4/4
tail 2
track lead   ch 1 prog 40 vol 90 pan 64
track double ch 5 prog 73 vol 70  pan 40
track bass   ch 2 prog 33 vol 100
track comp   ch 3 prog 48 vol 65  pan 85
track drums  ch 10 vol 90

section buzz
chords Am | Am | Dm . E7 . | E7 . Am . | E7 | Am . E7 . | Am . E7 . | Am |
lead   o5 l16 e d+ d c+ d c+ c <b >c c+ d c+ c <b a+ a | >e d+ d c+ d c+ c <b >c c+ d c+ c <b a+ a |
lead          a g+ g f+ g f+ f e f f+ g f+ f e d+ d | e f e d+ e f e d+ e f+ g g+ a a+ b >c |
lead          d+ e d+ d d+ e d+ d d+ e f f+ g g+ a a+ | b a+ a g+ a g+ g f+ g f+ f e f f+ g g+ |
lead          a g+ g f+ f e d+ d c+ c <b a+ a g+ g f+ | e4 <e4 >e4 r4 |

section trill
chords Am | E7 | Am . C . | Dm E7 | Dm | A7 | Dm . Gm . | A7 |
lead   o5 l16 [e f]8 | [e d+]8 | [e f]4 [g f]4 | e4 d4 c4 <b4 |
lead          >[a b-]8 | [a g+]8 | [a b-]4 [>c <b-]4 | a4 g+4 f4 e4 |

form
  bass=pump comp=pad drums=chase buzz buzz
  trill
  lead=73 double=40 doubling=-12 comp=stabs buzz
  key=5 lead=40 double=73 doubling=12 drums=double buzz trill
  key=5 buzz
  key=7 lead=73 double=40 doubling=-12 bass=octave buzz trill
  key=7 lead=40 double=73 doubling=12 drums=metal buzz buzz
  key=0 trill buzz
)"},
        {"level16.mid", R"(
# Level 16 -- "In the Hall of the Mountain King" from "Peer Gynt",
# Edvard Grieg (1875), public domain: the theme creeps in on bassoon and
# pizzicato strings and then, pass after pass, climbs, grows and speeds
# up to a wild gallop of the whole band for the last maze.
tempo 88
meter 4/4
tail 2
track lead   ch 1 prog 70 vol 88 pan 64
track double ch 5 prog 48 vol 70  pan 40
track bass   ch 2 prog 45 vol 100
track comp   ch 3 prog 45 vol 70  pan 85
track drums  ch 10 vol 85

section king
chords Bm | C#7 C | Bm | D | Bm | C#7 C | Bm | D Bm |
lead   o3 l8 b >c+ d e f+ d f+4 | f c+ f4 e c e4 | <b >c+ d e f+ d f+ b | a f+ d f+ a2 |
lead         <b >c+ d e f+ d f+4 | f c+ f4 e c e4 | <b >c+ d e f+ d f+ b | a f+ d f+ b2 |

section crash
chords Bm | Bm |
lead   o4 b4 r4 b4 r4 | b1 |

form
  bass=two comp=offbeat king
  tempo=96 key=7 king
  tempo=100 ramp=120 key=0 lead=71 drums=soft king
  ramp=140 key=7 lead=68 double=70 doubling=-12 king
  ramp=160 key=12 lead=48 double=71 doubling=-12 bass=pump comp=pulse drums=tribal king
  ramp=180 key=19 king
  ramp=200 key=12 lead=61 double=48 doubling=12 drums=double bass=octave king
  ramp=220 key=19 king
  ramp=240 key=12 lead=30 double=61 doubling=-12 drums=metal king
  key=19 king
  crash
)"},
    };
}

}  // namespace music
