#include "patterns.h"

#include <sstream>

#include "score.h"

namespace music {

namespace {

// Bass signs: 1 root, 3 third, 5 fifth, 7 seventh (octave if the chord has
// none), 8 octave, 2 ninth below the octave, 6 sixth, L fifth below.
// Chord signs: x short stab, X chord held on through "-", a..e the tones of
// the chord from the bottom (d and e reach into the next octave).
// Drum letters (General MIDI keys): K kick, S snare, L clap, H closed hat,
// P pedal hat, O open hat, C crash, R ride, r ride bell, B tambourine,
// W cowbell, T low tom, t middle tom, M high tom, F floor tom, N castanets,
// Z maracas, J claves, A triangle. Steps: X loud, x normal, o soft.
const char* const PatternText = R"(
bass two        1-5-
bass whole      1---
bass oompah     1.5.
bass walk       1358
bass walkdown   8531
bass pump       11111111
bass octave     18181818
bass drive      1181118L
bass rock       1.1.1.151.1.1.8.
bass gallop     1.11.11.
bass waltz      1--
bass waltz2     1--5--
bass jig        1--5--
bass tarant     1.51.5
bass habanera   1--55-1-

comp offbeat    .x.x
comp skank      .x.x.x.x
comp pad        X---
comp halves     X-X-
comp strum      x.xx.xx.
comp pulse      xxxxxxxx
comp arp        abcdcbab
comp arp16      abcdcbababcdcbab
comp arpup      abcdabcd
comp waltz      .xx
comp waltzpad   X--
comp jig        .xx.xx
comp jigpad     X--X--
comp stabs      x..x..x.
comp bells      a.b.c.d.

drums rock      K:x.......x.x..... S:....x.......x... H:x.o.x.o.x.o.x.o.
drums rock.fill K:x.......x....... S:....x...xxoxXxXx H:x.o.x.o.........
drums country   K:x.......x....... S:..o.x.o...o.x.o. H:o.o.o.o.o.o.o.o.
drums country.fill K:x.......x....... S:..o.x.o.xxxxXxXX
drums march     K:x.......x....... S:x.oox.o.x.oox.x.
drums march.fill K:x.......x....... S:x.oox.o.xxxxXXXX
drums polka     K:x...x...x...x... S:..x...x...x...x. H:o.o.o.o.o.o.o.o.
drums polka.fill K:x...x...x...x... S:..x...x.xxxxXxXx
drums disco     K:x...x...x...x... S:....x.......x... H:x...x...x...x... O:..x...x...x...x.
drums disco.fill K:x...x...x...x... S:....x...xxxxXXXX O:..x...x.........
drums chase     K:x.x...x.x.x...x. S:....x.......x... H:xoxoxoxoxoxoxoxo
drums chase.fill K:x.x...x.x....... S:....x...t.t.M.M. T:..........T.T.XX H:xoxoxoxo........
drums double    K:x.x.x.x.x.x.x.x. S:....X..o....X.o. H:xxxxxxxxxxxxxxxx
drums double.fill K:x.x.x.x.x.x.x.x. S:....X..oXxXxXXXX H:xxxxxxxx........
drums metal     K:xxxxxxxxxxxxxxxx S:....X.......X... R:x.x.x.x.x.x.x.x.
drums metal.fill K:xxxxxxxxxxxxxxxx S:....X...XXXXXXXX M:........x.x..... T:............x.x.
drums half      K:x.........x..... S:........X....... H:x.o.x.o.x.o.x.o.
drums half.fill K:x.........x..... S:........X...xxXX H:x.o.x.o.x.o.....
drums latin     K:x..x....x..x.... S:....x.......x... W:x..x..x...x.x... Z:xoxoxoxoxoxoxoxo
drums latin.fill K:x..x....x..x.... S:....x...xxxxXXXX Z:xoxoxoxo........
drums ragtime   K:x...x...x...x... S:....o.......o... H:o.xoo.xoo.xoo.xo
drums ragtime.fill K:x...x...x...x... S:....o...x.x.xxxx
drums swing     K:x.......x....... S:....o.......o... R:x..xx..xx..xx..x P:....x.......x...
drums swing.fill K:x.......x....... S:....o...x..xx..X R:x..xx..x........
drums jig       K:x.....x..... S:.....o...x.. H:x.xx.xx.xx.x
drums jig.fill  K:x.....x..... S:.....o.xxxXX H:x.xx.x......
drums tarant    K:x.....x..... S:...x.....x.. B:XoxXoxXoxXox
drums tarant.fill K:x.....x..... S:...x..xxxXXX B:XoxXox......
drums waltz     K:x..... S:..x.x. H:x.x.x.
drums waltz.fill K:x..... S:..x.xx
drums gallop    K:x.......x....... S:....x..x....x..x H:xxoxxoxxoxxoxxox
drums gallop.fill K:x.......x....... S:....x..xxxxxXXXX
drums tribal    K:x.....x...x..... T:..x.x...x...x.x. F:x.......x....x.. B:x.x.x.x.x.x.x.x.
drums tribal.fill K:x.....x...x..... T:....x.x.xxxx.... F:............XXXX
drums habanera  K:x..x....x..x.... N:x..xx.x.x..xx.x. Z:xoxoxoxoxoxoxoxo
drums soft      K:x.......x....... H:o.o.o.o.o.o.o.o.
drums timpani   T:x.......x....... F:x...............
)";

PatternBook ReadPatternBook() {
    PatternBook book;
    std::istringstream in(PatternText);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, name, word;
        if (!(words >> kind >> name)) continue;
        if (kind == "bass" && words >> word) book.bass[name] = word;
        else if (kind == "comp" && words >> word) book.comp[name] = word;
        else if (kind == "drums") {
            DrumFigure figure;
            while (words >> word) {
                if (word.size() < 3 || word[1] != ':' || DrumKey(word[0]) < 0) throw ScoreError("pattern book: bad drum lane " + word);
                figure.lanes[word[0]] = word.substr(2);
            }
            book.drums[name] = figure;
        } else {
            throw ScoreError("pattern book: bad line '" + line + "'");
        }
    }
    return book;
}

}  // namespace

int DrumKey(char letter) {
    switch (letter) {
        case 'K': return 36;
        case 'S': return 38;
        case 'L': return 39;
        case 'H': return 42;
        case 'P': return 44;
        case 'O': return 46;
        case 'C': return 49;
        case 'R': return 51;
        case 'r': return 53;
        case 'B': return 54;
        case 'W': return 56;
        case 'T': return 45;
        case 't': return 48;
        case 'M': return 50;
        case 'F': return 41;
        case 'N': return 85;
        case 'Z': return 70;
        case 'J': return 75;
        case 'A': return 81;
        default: return -1;
    }
}

const PatternBook& ThePatternBook() {
    static const PatternBook book = ReadPatternBook();
    return book;
}

}  // namespace music
