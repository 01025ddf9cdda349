// The music around the play: the story, the title, the game-over screen,
// the victory and the credits. The notation is explained at the top of
// pieces_early_levels.cpp.
#include "pieces.h"

namespace music {

std::vector<PieceText> FrontEndPieces() {
    // The times given for the story follow from its form: six bars at 72 last 20 seconds, eight
    // bars at 88 played twice about 44, and twelve bars at 72 another 40, so a new tempo or bar
    // count makes them wrong. Settings hold until replaced: mute=choir, set before the toccata,
    // still silences the choir in the first dies, where it has the same notes as the lead, and
    // play=choir brings it back. The upbeat of the credits is written as a full bar, r2. c4,
    // because a section must end on a bar line.
    return {
        {"1.mid", R"(
# The story, about 104 seconds under the three pictures.
# Forest (about 20 s): the opening flourish of the Toccata in D minor,
#   BWV 565, Johann Sebastian Bach (about 1704), public domain, on the
#   church organ, twice, the second an octave lower, with a bell tolling
#   towards midnight.
# Castle (about 44 s): the plainchant "Dies irae" (13th century), public
#   domain, first as a slow march of cellos and low strings, then sung by
#   the choir over the organ, with the timpani beating.
# The god (about 40 s): the hymn tune "Old Hundredth", Louis Bourgeois
#   (1551), public domain, for choir, strings and contrabass; its third
#   line is newly written and the last comes back to the first to close.
tempo 72
meter 4/4
tail 2
track lead  ch 1 prog 19 vol 100 pan 64
track comp  ch 2 prog 49 vol 80  pan 40
track bass  ch 3 prog 43 vol 105 pan 64
track choir ch 4 prog 52 vol 90  pan 90
track bell  ch 5 prog 14 vol 80  pan 80
track timp  ch 6 prog 47 vol 110 pan 64

section toccata
chords N.C. | N.C. | Dm | N.C. | A7 | Dm |
lead  o5 a16 g16 a2.. | g32 f32 e32 d32 c+4. d2 | r1 |
lead  o4 a16 g16 a2.. | g32 f32 e32 d32 c+4. d2 | r1 |
bass  o2 r1 | r1 | d1 | r1 | a1 | d1 |
bell  o5 r1 | r1 | r2 d2 | r1 | r1 | d1 |
timp  o2 r1 | r1 | r1 | r1 | l16 [a]16 | d2 r2 |

section dies
chords Dm | C . Dm . | Dm Dm Gm Dm | A7 Dm C C | Dm A7 Dm . | Dm . Bb . | Am . Dm . | Dm |
lead   o4 l4 f e f d | e c d2 | f f g f | e d c e | f e d2 | f e f d | e c d2 | d1 |
choir  o4 l4 f e f d | e c d2 | f f g f | e d c e | f e d2 | f e f d | e c d2 | d1 |
bass   o2 l8 [d r d r <a r >d r]2 | d r d r <g r >d r | <a r >d r c r c r | d r <a r >d r d r | <b- r >d r <b- r >d r | <a r >d r <a r >d r | d r d r d r d r |
timp   o2 l4 d r d r | d r d r | d r d r | <a r >d r | d r <a r | >d r d r | <a r >d r | d8 d8 d8 d8 d2 |

section god
chords G . G D | C G G D | G | G . Em G | D Em C G | D | G . D G | D G C D | G | G . G D | C G Em D | G |
choir  o4 l4 g2 g f+ | e d g a | b2 r2 | b2 b b | a g >c <b | a2 r2 |
choir     g2 a b | a g e f+ | g2 r2 | g2 g f+ | e d g a | g1 |
bass   o2 l2 g d | c g | g1 | g e | d c | d1 | g d | d c | g1 | g d | c e | g1 |

form
  comp=pad mute=choir toccata
  tempo=88 lead=42 v.comp=70 dies
  lead=19 play=choir dies
  tempo=72 v.comp=90 mute=lead mute=timp god
)"},
        {"2.mid", R"(
# The title tune: "The Entertainer", Scott Joplin (1902), public domain.
# Its first strain as a ragtime for piano, then xylophone and clarinet, a
# turn in F, and the whole band to close; it plays on under the menu.
tempo 88
meter 4/4
tail 2
track lead   ch 1 prog 0  vol 110 pan 64
track double ch 5 prog 71 vol 80  pan 40
track bass   ch 2 prog 0  vol 95  pan 60
track comp   ch 3 prog 0  vol 75  pan 70
track drums  ch 10 vol 80

section intro
chords G7 | G7 |
lead   o6 d16 e16 c16 <a16 b8 g8 o5 d16 e16 c16 <a16 b8 g8 |
lead   o4 d16 e16 c16 <a16 b16 a16 a-16 g16 r4 r8 o5 d16 d+16 |

section strain
chords C | C G7 C C | C A7 | D7 G7 | C | C G7 C C | C C7 | C G7 C C |
lead   o5 e16 >c8 <e16 >c8 <e16 >c16&c4. c16 d16 |
lead      d+16 e16 c16 d16 e8 <b16 >d16 c4. <d16 d+16 |
lead      e16 >c8 <e16 >c8 <e16 >c16&c4 r16 <a16 g16 f+16 |
lead      a16 >c16 e8 d16 c16 <a16 >d16&d4. <d16 d+16 |
lead      e16 >c8 <e16 >c8 <e16 >c16&c4. c16 d16 |
lead      d+16 e16 c16 d16 e8 <b16 >d16 c4. c16 d16 |
lead      e16 c16 d16 e16 c8 d16 c16 e16 c16 d16 e16 c8 d16 c16 |
lead      e16 c16 d16 e16 c8 <b16 >d16 c4. <d16 d+16 |

form
  bass=oompah comp=offbeat drums=off intro
  strain
  drums=ragtime lead=13 doubling=-12 strain
  key=5 lead=11 doubling=12 double=71 strain
  key=0 lead=0 doubling=-12 double=1 comp=skank strain
)"},
        {"gameover.mid", R"(
# Game over: the opening of the funeral march from the Piano Sonata in
# B-flat minor, Op. 35, Frederic Chopin (1839), public domain, for cello,
# low strings and timpani, ending on a long held chord.
tempo 76
meter 4/4
tail 1
track lead  ch 1 prog 42 vol 95 pan 64
track comp  ch 2 prog 48 vol 70  pan 50
track bass  ch 3 prog 43 vol 85 pan 64
track timp  ch 4 prog 47 vol 75 pan 64

section march
chords Bbm Gb Bbm Gb | Bbm F7 Bbm . | Bbm |
lead   o3 b-4 b-8. b-16 b-2 | >d-4 c8. <b-16 b-8. a16 b-4 | b-1 |
timp   o2 b-4 b-4 b-4 b-4 | b-4 b-4 b-4 b-4 | b-1 |

form
  comp=halves bass=whole march
)"},
        {"end.mid", R"(
# The victory: "Ode to Joy" from the finale of the Ninth Symphony, Ludwig
# van Beethoven (1824), public domain, as a march for brass, strings and
# timpani: a fanfare, the tune in C, then again in D with the whole
# orchestra, and a last chord.
tempo 138
meter 4/4
tail 2
track lead   ch 1 prog 61 vol 95 pan 64
track double ch 5 prog 56 vol 75  pan 80
track bass   ch 2 prog 58 vol 85 pan 60
track comp   ch 3 prog 48 vol 70  pan 40
track timp   ch 4 prog 47 vol 72 pan 64
track drums  ch 10 vol 80

section fanfare
chords C | G7 |
lead   o4 c8 c8 g4 >c4 e4 | g2. r4 |
timp   o2 c8 c8 c4 c4 c4 | g8 g8 g8 g8 g4 r4 |

section ode
chords C | G7 | C | C G | C | G7 | C | G C | G C | G C | G Am | D7 G | C | G7 | C | G C |
lead   o5 l4 e e f g | g f e d | c c d e | e4. d8 d2 |
lead         e e f g | g f e d | c c d e | d4. c8 c2 |
lead         d d e c | d e8 f8 e c | d e8 f8 e d | c d <g2 |
lead       > e e f g | g f e d | c c d e | d4. c8 c2 |
timp   o2 l4 [c r c r | <g r g r | >c r c r | <g r >c r]4 |

section last
chords C |
lead   o5 c1 |
timp   o2 c16 c16 c16 c16 c16 c16 c16 c16 c16 c16 c16 c16 c4 |

form
  bass=two comp=halves drums=off fanfare
  comp=pulse drums=march ode
  key=2 doubling=12 comp=pulse bass=walk drums=rock ode
  last
)"},
        {"credits.mid", R"(
# The credits: "Auld Lang Syne", traditional Scottish air, public domain,
# warm and unhurried: flute over strings, harp and a soft bass.
tempo 120
meter 4/4
tail 1
track lead   ch 1 prog 73 vol 105 pan 64
track double ch 5 prog 40 vol 70  pan 80
track bass   ch 2 prog 32 vol 90  pan 64
track comp   ch 3 prog 46 vol 75  pan 40
track pad    ch 4 prog 49 vol 70  pan 90

section tune
chords N.C. | F | C7 . . F | F | Bb | F | C7 . . F | Bb . . C7 | F |
lead   o4 r2. c4 | f4. f8 f4 a4 | g4. f8 g4 a4 | f4. f8 a4 >c4 | d2. d4 |
lead      c4. <a8 a4 f4 | g4. f8 g4 a4 | f4. d8 d4 c4 | f2. r4 |
pad    o4 r1 | a1 | g1 | a1 | b-1 | a1 | g1 | f2 e2 | f1 |

form
  bass=two comp=arpup doubling=-12 tune
)"},
    };
}

}  // namespace music
