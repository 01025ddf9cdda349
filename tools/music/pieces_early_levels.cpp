// Level music 1 to 8: lively chase tunes, brighter and lighter at first,
// faster and fuller with every level.
//
// Notation (read by score.cpp): "track" lines name the instruments (General
// MIDI program numbers counted from 0); each "section" holds chord symbols
// bar by bar and melody lines in a music-macro notation: o5 sets the octave
// (o5 c is the C above middle C), > and < step an octave, c d e f g a b are
// notes with + or - for sharp or flat, a number gives the length (4 quarter,
// 8 eighth, 12 eighth triplet), a dot lengthens by half, & ties, r rests,
// l sets the default length, v the loudness, q how much of a note sounds,
// [ ]N repeats, | checks a bar line. The "form" plays sections in order with
// settings: the bass, comp (chords) and drums patterns of patterns.cpp,
// key=N transposes, tempo=N, TRACK=PROGRAM changes an instrument, doubling=N
// lets the "double" track play the lead N semitones away (doubling=off ends
// it), mute=TRACK and play=TRACK silence and bring back a track, v.TRACK=N
// sets its loudness in percent, ramp=N glides the tempo to N across a pass.
#include "pieces.h"

namespace music {

// Each entry pairs an output file name with its score as plain text, so a mistake in the notation
// shows up only when the tool runs. The sections here write just chords and a lead; bass, comp and
// drums come from the patterns named in the form, and the arranger finds those tracks by exactly
// these names, as it does "lead" and "double". A pattern name must exist in the pattern book. The
// 6/8 jig uses figures of 6 or 12 steps, which put each step on an eighth or a sixteenth.
std::vector<PieceText> EarlyLevelPieces() {
    return {
        {"level1.mid", R"(
# Level 1 -- "Oh! Susanna", Stephen Foster (1848), public domain.
# A cheerful banjo-and-fiddle romp for the first maze.
tempo 132
meter 4/4
tail 2
track lead   ch 1 prog 105 vol 110 pan 70
track double ch 5 prog 73  vol 80  pan 50
track bass   ch 2 prog 32  vol 105
track comp   ch 3 prog 25  vol 80  pan 80
track drums  ch 10 vol 95

section intro
chords C | G7 |
lead   o5 r1 | r2 r4 c8 d8 |

section verse
chords C | C | C | G7 | C | C | C G7 | C |
lead   o5 l4 e g g. a8 | g e c. d8 | e e d c | d2. c8 d8 |
lead      e g g. a8 | g e c. d8 | e e d d | c2. r4 |

section chorus
chords F | F | C | G7 | C | C | C G7 | C |
lead   o5 l4 f2 f2 | a a2 a | g g e c | d2. c8 d8 |
lead      e g g. a8 | g e c. d8 | e e d d | c2 r4 c8 d8 |

form
  bass=oompah comp=offbeat drums=off intro
  drums=country verse chorus
  lead=40 doubling=-12 verse chorus
  key=2 lead=22 doubling=off comp=strum verse chorus
  key=5 lead=105 doubling=12 bass=walk verse chorus
  lead=40 doubling=-12 chorus
)"},
        {"level2.mid", R"(
# Level 2 -- "Camptown Races", Stephen Foster (1850), public domain.
# Fiddle and banjo at a gallop, through C, F and G.
tempo 140
meter 4/4
tail 2
track lead   ch 1 prog 110 vol 105 pan 70
track double ch 5 prog 105 vol 80  pan 40
track bass   ch 2 prog 32  vol 100
track comp   ch 3 prog 25  vol 75  pan 85
track drums  ch 10 vol 90

section intro
chords C | G7 |
lead   o5 r1 | r1 |

section verse
chords C | C G7 | C | G7 C | C | C G7 | C | G7 C |
lead   o5 l8 g g e g a g e4 | e d4. e d4. | g g e g a g e4 | d4 e d c2 |
lead         g g e g a g e4 | e d4. e d4. | g g e g a g e4 | d4 e d c2 |

section chorus
chords C | F C | C | G7 C | C | F C | C | G7 C |
lead   o5 l8 c4. c e g >c4 | <a4. a >c <a g4 | g g e e g g e e | d e f d c2 |
lead         c4. c e g >c4 | <a4. a >c <a g4 | g g e e g g e e | d e f d c2 |

form
  bass=oompah comp=offbeat drums=country intro
  verse chorus
  lead=22 doubling=12 verse chorus
  key=5 lead=40 doubling=-12 comp=strum verse chorus
  lead=105 double=110 drums=polka bass=walk verse chorus
  key=7 lead=110 double=22 doubling=12 drums=rock verse chorus
)"},
        {"level3.mid", R"(
# Level 3 -- "Yankee Doodle", traditional (18th century), public domain,
# for fife, drums and brass; the bugle call between the verses is new.
tempo 144
meter 4/4
tail 2
track lead   ch 1 prog 72 vol 100 pan 64
track double ch 5 prog 56 vol 80  pan 40
track bass   ch 2 prog 58 vol 95
track comp   ch 3 prog 61 vol 70  pan 85
track drums  ch 10 vol 95

section tune
chords C . . G7 | C . . G7 | C . F C | G7 C | F . . C | G7 C | F . D7 . | G7 C |
lead   o5 l8 c c d e c e d <g | >c c d e c4 <b4 | >c c d e f e d c | <b g a b >c4 c4 |
lead         a8. b16 a g a b >c4 | <g8. a16 g f e4 g4 | a8. b16 a g a b >c <a | g >c <b >d c4 c4 |

section call
chords C | G | C | G7 | C | G | F G7 | C |
lead   o5 l8 g4 g e g4 >c4 | <b4 b g b4 >d4 | c4 <g e c e g >c | <b2 g2 |
lead         g4 g e g4 >c4 | d4 d <b >d4 g4 | f e d c <b >c d <b | >c2 r2 |

form
  bass=oompah comp=offbeat drums=march tune tune
  comp=pulse lead=56 double=72 doubling=12 call
  lead=72 doubling=off comp=offbeat tune tune
  key=2 lead=40 doubling=-12 tune call
  key=5 lead=72 double=56 doubling=12 bass=walk comp=pulse tune tune
  key=0 drums=rock call tune
)"},
        {"level4.mid", R"(
# Level 4 -- "The Irish Washerwoman", traditional Irish jig, public domain
# (first strain); the second strain is newly written. Tin whistle, fiddle
# and accordion over a bodhran-like beat, climbing from G to A to D.
tempo 174
meter 6/8
tail 3
track lead   ch 1 prog 78 vol 100 pan 64
track double ch 5 prog 40 vol 85  pan 40
track bass   ch 2 prog 32 vol 100
track comp   ch 3 prog 21 vol 70  pan 85
track drums  ch 10 vol 90

section intro
chords G | D7 |
lead   o4 r4. r4. | r4. r8 >d8 c8 |

section first
chords G | G | Am | Am D7 | G | G | C D7 | G |
lead   o4 l8 b g g d g g | b g b >d c <b | >c <a a e a a | >c <a >c e d c |
lead         <b g g d g g | b g b >d c <b | >c <b >c <a >d c | <b g g g4 r8 |

section second
chords G | C | G | D7 | G | C | G D7 | G |
lead   o5 l8 d <g g >d <g g | >e <g g >e <g g | >d <b >d g f+ e | d c <b a g f+ |
lead         g b >d g d <b | >c e g e c <a | b >d <b a >c <a | g4. g4 r8 |

form
  bass=jig comp=jig drums=jig intro
  first second
  lead=40 double=78 doubling=12 first second
  key=2 lead=21 double=40 doubling=-12 first second
  key=2 lead=78 comp=jigpad first second
  key=7 lead=40 double=78 doubling=12 comp=jig drums=tarant first second
  key=7 lead=78 first second
  key=0 lead=40 double=78 doubling=12 drums=jig first second
  lead=78 double=40 first second
)"},
        {"level5.mid", R"(
# Level 5 -- "When the Saints Go Marching In", traditional spiritual,
# public domain, as a hot street-band march: trumpet, clarinet, trombone,
# tuba, banjo and drums, with a key change for every chorus.
tempo 160
meter 4/4
tail 2
track lead   ch 1 prog 56 vol 105 pan 64
track double ch 5 prog 71 vol 80  pan 40
track bass   ch 2 prog 58 vol 100
track comp   ch 3 prog 105 vol 70 pan 85
track drums  ch 10 vol 90

section saints
chords C | C | C | C | C | C | C | G7 | C | C | C7 | F Fm | C | C | G7 | C |
lead   o4 l4 r c e f | g1 | r c e f | g1 | r c e f | g2 e2 | c2 e2 | d1 |
lead         r e e d | c2. c | e2 g2 | g2 f2 | r e f g | e2 c2 | d1 | c1 |

section hot
chords C | C | C | C | C | C | C | G7 | C | C C7 | F | F Fm | C | C A7 | G7 | C |
lead   o4 l8 r c e f g4. g | g e g >c <g4 r4 | r c e f g4. g | >c <b- a g e4 r4 |
lead         r c e f g4 e4 | c4 e4 g4 e4 | c4 e4 g4 e4 | d2 r2 |
lead         r e e d c4. c | e4 g4 >c4 <g4 | g4 f4 a4 f4 | e4 d4 c4 r4 |
lead         r e f g e4 c4 | d e d c <a4 >c4 | d4 g4 f4 d4 | c2 r2 |

form
  bass=two comp=offbeat drums=march saints
  lead=56 double=71 doubling=12 hot
  key=2 lead=57 doubling=-12 double=56 saints
  key=2 lead=71 doubling=off bass=walk drums=swing hot
  key=5 lead=56 double=57 doubling=-12 drums=march saints
  key=5 lead=65 double=56 doubling=12 drums=rock hot
  key=7 lead=56 double=71 doubling=12 saints
)"},
        {"level6.mid", R"(
# Level 6 -- "La Cucaracha", traditional Mexican song, public domain, for
# mariachi trumpets, violin and guitars with a Latin beat; the middle
# section between the verses is new.
tempo 170
meter 4/4
tail 2
track lead   ch 1 prog 56 vol 100 pan 64
track double ch 5 prog 40 vol 85  pan 40
track bass   ch 2 prog 32 vol 100
track comp   ch 3 prog 24 vol 75  pan 85
track drums  ch 10 vol 90

section verse
chords C7 | F | F | C7 | C7 | C7 | C7 | F |
lead   o4 l8 r2 r c c c | f4 a4 r c c c | f4 a4 r4 f f | e e d d c2 |
lead         r2 r c c c | e4 g4 r c c c | e4 g4 r4 >c d | c <b- a g f2 |

section middle
chords F | F | C7 | C7 | C7 | C7 | F | F |
lead   o5 l8 c4 c <a >c4 c <a | >c d c <b- a4 g4 | b-4 b- g b-4 b- g | b- >c <b- a g4 f4 |
lead         e4 e c e4 e c | e f e d c4 <b-4 | a4 >c4 f4 a4 | f2 r2 |

form
  bass=two comp=strum drums=latin verse verse
  lead=40 double=56 doubling=12 middle
  lead=56 double=40 doubling=-12 verse verse
  key=5 lead=12 double=56 doubling=12 middle
  key=5 lead=56 double=40 doubling=12 bass=habanera verse verse
  key=7 lead=40 double=56 middle
  key=7 lead=56 double=40 doubling=-12 bass=two drums=rock verse verse
  key=0 middle
)"},
        {"level7.mid", R"(
# Level 7 -- the opening theme of "Spring" from The Four Seasons, Antonio
# Vivaldi (1725), public domain, its answer newly written, as a brisk
# chase for strings over a driving dance beat.
tempo 152
meter 4/4
tail 2
track lead   ch 1 prog 40 vol 88 pan 64
track double ch 5 prog 48 vol 70  pan 40
track bass   ch 2 prog 33 vol 100
track comp   ch 3 prog 6  vol 62  pan 85
track drums  ch 10 vol 90

section spring
chords E | E | E B | E | A | E | B7 | E |
lead   o4 l8 e4 g+ g+ g+ f+16 e16 b4 | r8 b16 a16 g+8 g+ g+ f+16 e16 b4 |
lead      r8 b16 a16 g+8 a b a g+4 | e8 g+ b >e <b g+ e4 |
lead      >c+8 e a >c+ <a e c+4 | <b8 >e g+ b g+ e <b4 |
lead      a8 >c+ f+ e d+ f+ b4 | e2 r2 |

section birds
chords E | B | E | B | A | E | B7 | E |
lead   o5 l16 [b >e <b >e <]4 | [a >d+ <a >d+ <]2 b4 b4 |
lead          [g+ b g+ b]4 | [f+ a f+ a]2 b4 b4 |
lead          [a >c+ <a >c+ <]2 [e a e a]2 | [g+ b g+ b]2 [e g+ e g+]2 |
lead          f+ a f+ a f+ a f+ a d+ f+ d+ f+ b4 | e2 r2 |

form
  bass=octave comp=arp drums=disco spring spring
  birds
  lead=48 double=40 doubling=12 spring spring
  key=5 lead=40 double=48 doubling=-12 comp=arp16 birds spring
  key=5 lead=45 doubling=off spring
  key=7 lead=40 double=48 doubling=12 bass=rock drums=chase birds spring spring
)"},
        {"level8.mid", R"(
# Level 8 -- "Korobeiniki", Russian folk song (1860s), public domain,
# as a folk dance for balalaika-like mandolin tremolo, accordion and
# strings that speeds up from pass to pass; the second section is new.
tempo 144
meter 4/4
tail 2
track lead   ch 1 prog 21 vol 100 pan 64
track double ch 5 prog 40 vol 85  pan 40
track bass   ch 2 prog 32 vol 100
track comp   ch 3 prog 105 vol 70 pan 85
track drums  ch 10 vol 90

section song
chords Am E7 | Am | E7 E7 E7 Am | Am | Dm | C | E7 E7 E7 Am | Am |
lead   o5 e4 <b8 >c8 d4 c8 <b8 | a4 a8 >c8 e4 d8 c8 | <b4. >c8 d4 e4 | c4 <a4 a2 |
lead      r8 >d4 f8 a4 g8 f8 | e4. c8 e4 d8 c8 | <b4 b8 >c8 d4 e4 | c4 <a4 a2 |

section dance
chords Am | Am | Dm | E | Am | Dm | E7 | Am |
lead   o5 l8 a e a e a e >c <b | a e a e a4 e4 | d f a f d f a >d | <b g+ e g+ b4 e4 |
lead         a >c e c <a >c e a | f d <a >d f4 d4 | e d c <b a g+ f+ g+ | a4 e4 a2 |

form
  bass=two comp=offbeat drums=polka song song
  dance
  tempo=152 lead=40 double=21 doubling=12 song song
  comp=pulse bass=octave drums=chase dance
  tempo=160 key=2 lead=21 double=40 doubling=-12 song song
  tempo=168 key=5 lead=40 double=21 doubling=12 drums=double dance song song
)"},
    };
}

}  // namespace music
