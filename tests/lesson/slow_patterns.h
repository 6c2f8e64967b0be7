/*
 * Holds a fixed table of inputs for judging and hands it out through one inline function, so that
 * the programs that use it work on the same cases. A row pairs a pattern with the answer to judge
 * against it and the options to judge under. There is no expected verdict in a row: the table says
 * what to run, and a caller must bring its own measure, such as a time or a second judge to agree
 * with. The table is built on the first call and is read-only from then on, so callers share it
 * without copying.
 */
#pragma once
// The slowest cases the search for slow judging has found (bench/judge_search),
// kept so that the judging benchmark times them and the differential test
// checks them. The first four were found before equal suffixes were shared
// and sets were tables: they took from 1 to 20 ms then, and the first of them
// ran the judging pool out of blocks. The next ones took 0.9 to 1.5 ms before
// the ends of answer words and the places where chains meet were remembered;
// the next ones are the slowest of a ten-minute search after that; the next
// five the slowest of ten-minute searches (seeds 1 and 2, twice) and a short
// one of the judge that keeps every answer position at once. The last ones
// were found once joined alternatives shared the pattern's characters: by
// short searches (the first before equal texts were one place, 176 us then)
// and ten-minute searches (seeds 1 and 2) on the judge as it grew faster,
// the two after them on the final one of those. The last five were found once
// the judge stopped making places the walk never stands on (the text after a
// group's brace, a set's closing bracket): the slowest of ten-minute searches
// (seeds 1, twice, and 2) and of two four-minute ones (seeds 12 and 11).

#include <vector>

#include "lesson/judging_options.h"

namespace tarvo::testing {

// A plain aggregate, filled by position in the table below, so the order of the fields is part of
// the format. The first three fields have the same type: swapping two of them, here or in a row,
// still compiles and silently judges the wrong text. The pointers own nothing. The rows point them
// at string literals, which live as long as the program, so copying a row is cheap and a copy
// stays valid. A row made from a temporary string would be left with dangling pointers.
struct SlowPattern {
    // Tells the rows apart, in a failure message for instance; no two rows share a name. The names
    // keep to lower-case letters, digits and underscores. Their beginnings follow the groups told
    // of in the comment at the top of the file: the five `every_position_` rows, the eight
    // `shared_runs_` rows and the five `fewer_places_` rows each stand together, and a seed number
    // in a name says which search the row came from. Keep a new name unique and in line with its
    // group.
    const char* name;
    // The exact characters matter, odd as they look: groups and sets are left open, closed twice
    // or closed by the wrong bracket, and tidying them would make a different case. A backslash of
    // the pattern is written twice, so `\\{` is the two characters `\{`, while a single one before
    // `a` or `b` would turn into a control character. Neighbouring literals join with nothing
    // between them: in found_before_sharing_1, `|{&{|a ` and `|[}{b*|&|` become `|{&{|a
    // |[}{b*|&|`, and the blank at the end of the first piece counts.
    const char* pattern;
    // The text judged against the pattern, mostly `a` and `b` with blanks and punctuation strewn
    // in, or long runs of one letter. Spacing belongs to the case: some answers begin with a
    // blank, as in every_position_search_seed_1, and several hold two or more blanks in a row, so
    // a caller should pass the text on untrimmed. Where a long run of letters is split over
    // several source lines, the pieces join into one run; adding a blank at a break would cut one
    // long word into two.
    const char* answer;
    // Also filled by position: three flags, and in five rows an edition after them. A row that
    // stops after the flags takes whatever JudgingOptions gives a member that is left out, so a
    // changed default there changes most of these cases. Reordering the flags would compile and
    // quietly alter the cases too. The settings are part of what makes a case:
    // every_position_search_seed_2 is the only row with the third flag on, while the first row and
    // every_position_search_again_seed_2 turn on the first two together.
    player::JudgingOptions options;
};

// Being `inline`, the function can be defined in a header that several source files include, and
// the language makes them share one function and one table rather than a copy each. The result is
// a const reference: bind it to a reference or loop over it directly, since storing it in a plain
// vector variable copies the rows. Pointers to rows stay good while the program runs, because the
// vector is never changed after it is built.
inline const std::vector<SlowPattern>& slow_patterns() {
    // A local static is built when control first reaches it, so the table is ready even for code
    // that runs while other globals are still being set up, and the language lets only one thread
    // build it. The rows stand in the order in which the comment at the top of the file tells of
    // them, and that comment counts them by place (the first four, the next five, the last five).
    // A row added in the middle, or at the end, therefore needs the comment changed with it.
    static const std::vector<SlowPattern> cases = {
        {"groups_entered_inside_sets",
         "[|{&}|}{|\\{a}{|}{|}*{|\\{|[}{|}{|}{{|}\\{|}{|}{|}{|}{|*|[ab]{*a|| "
         "**{&|\\{&|\\{&|\\{&|\\{&|\\{,*}{||&{||[,a|&}[{|}**|{a|{*|*||-}b-a{,|&}|{&||-|{.|,{*||{.|,"
         "{{a||&b||}.'|}|}|}|}|.}* |*|}|b|&{|||}}[a{*|-}}&b}}|}|}|}|}|}|}|}|}|*{*|*{*|}|}|}|*|}|* "
         "*{{*|*{*|,|||}|}|}]",
         "a. b, a. a,aa,babaabbb,.a.b,'bbb'b. . ,abAab.abb'a,,bba .aa ab '.a .bb "
         "a,.a.ba.b.bbaaabab a.b,a.b,a.b,-baabaaa 'bb,.baabbaa a.-",
         {true, true, false}},
        {"found_before_sharing_1",
         "|{&{|a "
         "|[}{b*|&|[ab}{*{b{|{}[.b]*{[a|||*}a{b|[ab|&||b|b}{{*{}{a|&[ab{]&{&{[|b|b].||a|[[}{}^|{ab&"
         "[ab|&|a[|*}{**}*|[ab|-|[|b}{|*{}{|{}|{| }^|{*&||[| ||}|*}|[&|.[|,'|}.[aa "
         "|&|{&a.[ab|[&}||**aaa[b{}[abb&[}|a|*[ab*}|[}{&a*[*}{a|a{}|{| |b&[|||}|**[}.},&&[}{a]^a",
         "aab .b-a.aA ,a-aa. ab.,a'A,a'a.,-bab.,a'AaAaaa a,abab.,a'AaAaaa aa. b, "
         "aA.abaaaA'.a..a.,..,a,b.  - 'aaa 'a-b,-a aa,aa',aa-a- ab",
         {false, false, false}},
        {"found_before_sharing_2",
         "&{ |[{}|b|[[b}{{{&|{{a, |[b]a&{|[-b|a]}{|}{[||**{[-a|&|[|{[|{'}|{aa|&||||&*.}}[ "
         "b&b|{[||a&[}{b||[a-|[*b*||[}{||[a||[*aa-|.}}[[ b&b&&-*&^ b.*[b}{|{}*b&|{|*|| "
         "[}bza{}|}{|.[a{ { &}}|^||aa*a.b&|}[a\\a-b{|z{||, "
         "-[}{},,-,}{}&,*[].[&&\\}.[}[*}&[},,a{}-bb}|&[b}]}a",
         ".b,A- aaabbab-aaaa.b,b,-a,a,abb.b. -a,a,aba.b. aaba-.Aaaa'a.aaa,-aA abab-A-aAa -a Aaaa "
         "bb' bbaaab--aaababa,,aaaaaaa-.aba-a,b.b",
         {false, false, false}},
        {"found_before_sharing_3",
         "&{*[ba|}{|&[a-a|{|&a[|[}{|& [-|{{|&.*[az][}|{|a[|||[bb]{*[]]{ "
         "^bba[}{|]*}[]||&|&\\&,}{|{**[a|b].|ba]|]|}{||{['-z'|,[a|*[&a&-.b|a[}{|'}a-|.[ "
         "|[{.a.}-|}[*b|^[az|[abz*}[ab{*}a-}a.}[*-a*[,abzb|}}[&a-^}{ "
         "{|a|&b|}{|||**[a}}.&a{a|*^{a{[ a&aa[a}a&*&b[[b|[a-a][.ba]",
         "aab,abaaaaaa'aba-aaa..'Aaaaaaaaab,aa,.aaaa.aabaabaaaabbbaaaababaa a.aaaa "
         "a'aa.aaaaaa'aaaabaaAabaaaaaaa abaaaaaabaaaaaaaa-baaba-",
         {false, false, false}},
        {"word_end_stars_and_sets",
         "bza|a [bb'|&[&|&|* [ab]|b]*[}{[a&&&{*a[]{{a&a\\{{[az]&{*a}{}{*a.-|& ||]|-\\ "
         "[aa]b-}b|[|||za[]}|}**|| * "
         "[b]|[bb&|*[a-}{&&.}{|||.{{|&[a}{&{&a{**[a},&z]&{|a[a-ab*^]&{|[[|**'a||&{a||.|}|}a[,&*ab]|"
         "|{**[|},aa.aa]|a|}a.* .aaa|[}&&.}{&[[a*z]&*aa[a,}]}&[}{-b]}a}}\\|",
         "aaa.aa.abb "
         ".aaa,a,aaaabaaaaaa.aaaaaaaaaaaaa.aaaaaa.,aaaaaaaaaaaaaaaaa.aaaaa,aaaaaaaaaa,"
         "aaaaaaaaaaabaaaabaaaaaaaaaaaaaaaaa ,a.aa",
         {true, false, false}},
        {"word_end_stars_among_blanks",
         "&***& { {**   * *{*   || * *  ***. ||} |&  \\a*     *|&   * *** **&|}* ***** **  **    "
         "**  ***   *&||** *** ** ** | **|}'* *'* ****   *&* *&* ***  **  ,& **  *& *&      *&  ,* "
         " ***  &*      * . * * }  ** *&,  ** .  *&*    * ****   **   **' *       ** * *b|",
         ",aaba  - aa aa aaa aaa "
         "aaaaaa'aaaaaaa.aaaaaaaaaaaaa.aaaabaAaaaaaaaaaaaaaaaaaaaaaaaaabaaaaaaaaaaaaaaaaaaaab,"
         "aaaaaaaaaaaaaaaaaaaa",
         {false, false, false}},
        {"groups_of_one_letter",
         "|[a&}{*{a|[aa}{^}{**{a|{^a.{a{^}{a|[aa}[^}}|a}{a}{a[aa{}a^]{a*[|&*}{{|{|[a}{{{a||[||[}.{|"
         "{ }{a|[a}{{{*&|[}{{|{a^}{{|[|}a}a,a}{ "
         "a}{a[a]&**{|}{a|[a|[||}{&^}{|[a-|[}}|*}}]*{{a&||.[{}a}{^}\\||a{|}}{}[a|b[[-a}}a|}{}^{&} "
         "a{*}|}a|},a}[}^^}{a}|[ a}{{{}*a|[|aa{]^a}",
         "aaaaaaaabaa-aaaaaaaa.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa."
         "aaaaaaaaaaaaaaaaaaaabaaaaaaaaaaaaaaaaaaaaa'aaaaaaaab.aaaaaaaaaaaaaaaaaaaaaa",
         {false, false, false}},
        {"sets_and_groups_of_letters",
         "{*{{[|{|&.[b]|[-|[a&]**[}{[a--z]{*{a-z{[}{|*]][}a|{|[ab]* "
         "}[^|&[\\bab]}*||&|b^-&[}&{|aa[}{{| "
         "|||[abb^|'[}{||]&{.|aaa|*{|]|]|a.|b].|&a}a|]z]||.[}{|{a|&}{[-zaaa-z-a[b|&[||*a&*||}|&|'{"
         "b]| |}[a-|&[b}[ab|b|a*a| [.a}|}[}{|b[a-za.|}{|]a[ ba|.aab||[-z][ab]* .[",
         "aaa-aaabaaaaaaaa,"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaAaaaaaaaaaaa"
         "aaaaaaaaaaaaaaaaaaaaa",
         {false, false, false}},
        {"any_text_in_broken_groups",
         ".| *\\{}*,{{&{{|}b|*|\\{.^{]}^&}b}a.|a&a[.*^,|}*.&{{*.*|{}{*-|,{[&.| "
         "&-}aa|b^*|&b}[}{&}&*&&{|a,]{[.*^,|}*.&a{a||}.^{{*,{a&{{a[b& |&'bb.|.&-}{a}&ab "
         "|.^}*]{*&&&*& a{[ba*|.{*\\a,{a|-*b|&[b}.*}&*}{}{ }|ba*ba|}}'| "
         "&-}.^a*&aa}*}&[.b.,]|&*{a{-b|}||&a}'^a]}a}&b",
         "aaaa,baaaabaaaaaaaaaa.-aaaaaaaaaaaaaaaaa'aaaaaaaa,aa,aaaaaaaa. "
         "aaaaabaaaaaaaa'abaaaaa,aaaaaaa abaa aaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         {false, false, false}},
        {"every_position_search_seed_1",
         "}{{&||a}  {{a.a{{{ b|bb.]^.{,}&],*|ba&.*{]^ a&[a|a&^&\\{'*]|'a.{\\|}||a] "
         "a*{-*.a{]{a]].&\\a]ba**a .}\\*{b[a {*b']b}b| ^}|b&}{***|aa ||,a|]ab|^b[&-^a&^^}&. "
         "&]-\\}}}b|&{|b[-*| }|a[&{}* |{|b{ {&}[,*a|{&|{{a|*||}|} }|{|}&b "
         "a&}[b*|*^}][&*},,ba}|[}|[b'b'.*ab}& *}**|",
         " . aa.b,aaab a,'aa -Aa'' -a.,aa,' a  aaaab,Ab.' b- .a 'a.aaA'aa' Aaaa,-a,.b '. b b, -b "
         "aab a.aa,-b  '-,bb a .ab a,a.a,-a' b,.",
         {false, false, false}},
        {"every_position_search_seed_2",
         "*&{a&{|]a{}*&b-[ab]|,[& "
         "{{&}&&\\,&|*{\\[ab}}|a|{a{&[&*|.}{b{ba-][-z]&[-za\\a-z]|[}{|]*[a*z]*[ab]|]}&&\\,&|b|a}]{|"
         "{*|}}[ab "
         "|{*}]a|{{a**[a-z]|*.}{|][a-z][a-z]|[a&{a-z]{|[ab][ab][|[]|&}&*[ab}]}{.|*|}{ab[a-z]}{[{[a-"
         "z]|aa |[}}]|[ab]&}-z]}}\\{[ab]&&|[abb|.}*b||a",
         "a..,.,-'baab .a -ba '-..  aaaA  -aaa,,.ab'a-aaaaAbb,b-.,ba.aab.a-,. --a. aa "
         "aaba'A'.b'...  bb aabb.',a b 'aa.. a,-,b,b'aab.aaaa",
         {false, false, true, player::Edition::russian}},
        {"every_position_short_search",
         " {{ {a{{{ { }a{ {a& a{ {ab}aa{ }ba{ }a{ * }a{ }a|& aa* b}{{a |{aa{ { &}'a{ }a{}}a{ }^{ "
         "}a{ aa{ }|{ aaa{ }a{ }a* }{ }a{||{aa{ { &}}}ba{ }aa{ *&}a{ }} aa{ }a &}{  a& }ba{ }a*a}  "
         "  }a{}a}a{ }a} }a  {a{ }a} }[{ }a{ }aa }a{}}a{a}} }a{a}a{ }a{}a} } {| a{  ^{ &b",
         " a aa,a..,aba a,.b bbA 'a.baAabaaaaaa,-a b,a ,.baab. .baAabaa .aaaa.a b.'a "
         ".a,.Ab.a'a,aaAa- aaab,.--'.aa.baaaa,- .aaa,.b. .bab.",
         {false, false, false}},
        {"every_position_search_again_seed_1",
         "^{& \\{a}{[|.a{{[|^}&.{{a}{[|}&.]&b{[||}&.{a'{[| }{&}{{}&{{a*{*|^}&a}{[|^}&a.{ "
         "..a{}{[|^}&{}{a}{[|}{[|^}&]{|a}{{|{{&.{a{{|^|&&{}ab{[|.}{.{{}{[|^&.&a}{[|^}{ "
         "&{{^}&{a}{[|^}|.a*{{[|^}&.{-a}{[.^}|&}{^{&|^}&.}a}{[|}}}}{}&}&}{^{|^}&.a[|}}&|{a}&}^}&.}"
         "a}}[}^}'.}}",
         "a, .,. -a..baa,,aaa,-b.'.,b.. --..,,aa  ,.baa a.'ab baaaabb-. ba,b.  A,.,,a  a,... "
         "-,-..,,aababb-aa,'a'ab  A, aA .b.-.aA b -b..",
         {false, true, false, player::Edition::russian}},
        {"every_position_search_again_seed_2",
         "b*{ ab[-{aa},&b,] &&{*a^\\{*|'a|[}*&{{-|*a^\\{*|'[|}{b[-{*a}b&b,] &b{]|&b*a|{|&[|| ,b "
         "^b&'**|}{||b&&{a|*[}a{}a&b{ }[']ba{b|& -{*]| & ,^b|\\}b|a a, ,.{}.|*}|} a "
         "*||}aa{a|-'^a&},,*a &a-&}&}aaa'*|* |b.}&b.ba{b|& {{*]a&& a^}b|.a^|}}[^b***]a  "
         "{a&b}|}\\[a-}}.,a-|{{",
         ".bAba  ,,abb bb,-,,ab,-.    aab  . abb-aa'abA,abaabb,,.b.abbaab,ba.---a  A,' "
         ".abb,aAaabb,,.bb'a.a,ba aa..bab,ba-.a,ba.a aaAa.'b",
         {true, true, false}},
        {"shared_runs_first_search",
         "|b|{.&{.} {&}|{&\\{^{.}}|{&&*\\{a}&{}\\{.}}{&\\{|{a}a{&}\\&\\{. |&{\\ }}&\\'{|&a{|^["
         "}a\\{.||&\\{*\\{&&&\\{|^[}*{.|{&&*\\{a}.||&\\{*\\{&&|\\{}{&|\\{|^[}{.&{{\\{.}|{&|\\b"
         "..[}{\\{.||{|{&\\*|}*}\\&\\{. |{\\{..|}}*.&|b|{.}&\\{.}{{{.}|}}||*}b}&\\{*\\{a}&{}\\"
         "{..|}}*.&|\\{|^[\\*|}*}\\&*}}b}&\\{",
         ".a'aaaaAa.a.a aaaaaa,aaaaaaaaaaaaaaaaaa aaaaaaaa'aaaaa,a.a'aaa.a.a aaaaaaaaaaabaa.aa"
         ",aaaaabaaa. ,aaaaaaaaabaaaaa,aaaaaaaaaaaaa.",
         {false, true, false, player::Edition::russian}},
        {"shared_runs_search_seed_7",
         "{[-{}|[||.[a|-}.{a[.||a[|[||a[a.-}.{[||[a aa|[[-|[*-}.'-.||&*-}&{.[a|aa|[[-|[|}.'&[{"
         "a[|*||[-.||[|}.'.a--}.|a&*-}-}.|*|[}.*|*-}&-&-|a|.|a&*-}&-|a|.-}.-a|[-}.|a|[-|.|&|&-"
         "}.aa|.-a.^a[&-}.|a|[}.*|*-}&-|a*-|[}.|aa.||}-}.-aa *-}&-|a[-}[|[-||&|&-}.aa|.|}.-aa&"
         "*-}",
         ".a a. a.aaab abbbab,abbaa.b,abb abbb- - .bb,a, ab.a b.bb,abbb,a.b abb .bab a  a.baab"
         " -bba aab a-  b ab,a.baA a  abaab bbbbab ab",
         {true, false, false}},
        {"shared_runs_search_seed_11",
         "a|a|[a|^\\{^}.**'*^&a*{^{|& {a.aa}|**a-}^&{|^\\{,}*'*{|[|a},ba& .a**{[*-,^]*b{{*{[a^"
         "&a[a|ab|a[b|aa}}|*|a|[}^{|&{a.|{a||**}&|[|a}*a{a*{[* ,^]*b{|*a ^& a.{|aa&*,| {{{&*-*"
         "}&a[b|*ba[[}|&|[|.|} *ba{} a{*[}}'&a[b|*ba[|}.|}|}ba{}| | [|a&}*b|aaa{a[|}&a[}b|*ba["
         "a}}|*",
         "a,b a '.-aba.. a ab.a-b bbb' ,a a-,,ab,,a-,,a,.baaba a ,'ab.b. bba Ab  b  'a aaa,-.A"
         "-a..abA a.aaaabb.ab,a 'a- -ab,A,'.ab.-b-a a",
         {false, false, false}},
        {"shared_runs_search_seed_1",
         "&{b}{a{&\\ba&}|}{[|-z\\|[a|{|[a}\\a{{{[&-a][}*aab]&{[ab]&\\{|]||&|[|[a-z]b[a*][}{||^"
         "[{|ab}&{[||*&],{{}||[}{[a--]*a{'[b[abb|.b}{* *&,{||[}{|a|[.a][a&]&.{|{{[a|b,,&b]|[b|"
         "aa-z]|[ab|{|[a}a}aa{.|[ab]^a[}[a}|[*[a-z]b[}{[a],b*aa*]|a&ab}& }[ab]..[}||]}[}{a}a|*"
         "}}*bb}a",
         "a.aaaaaaaa aaaaaaaaaaaa,aaaaaaaaaa-aaaabaaaaaa-aaaa A a,aaaaaaaaa'baaaaaa aa-aaaaaaa"
         "aa aaaaaaaaabaaa'aaaaaaaaaa.aaa aaabbaaaaaa",
         {false, false, false}},
        {"shared_runs_search_again_seed_1",
         "{|}*{[a|}{{|\\|}a{|a|{}\\{ a|}&{{{|}\\{|a|}a{{|a||}\\{|a|}\\{a|}\\&|a|}&{|a|}|}{{|[a"
         "|{\\{a\\{|a|{{*a'|a|}\\{|||a*|a|}\\^|| \\{}a{|a|{}}|}*{[{ a|\\&{{aa\\}\\{|a}|{|a]&{"
         "\\||^|*\\{|a|}*{||{{a||\\{|aa|}\\{|a|a}|}{,*|}.{,a|},&{|b|a\\{ a|}&{\\{\\,}|}*}a\\{|"
         "|}\\||}\\{}a|}\\{}}\\}\\{|a}}a\\",
         "b-. a.A-a, .' -b.aaa'.bb, '.b -b.aaa'.bb, '--.a . .a.aa..   ,'b-  ' -a-,a ..baba'baa"
         "a' .bbbaa, a-.a'- b Aa a b,,baaa a -.,a .a.",
         {false, true, false}},
        {"shared_runs_search_again_seed_2",
         "|{{b.|.{{*.| &{a},[}{|{|[{[a{*b]{[.a-|\\&{]|}*b}a*{{*{{[a*}{|^}]\\{{|]&[}{|]|&b-|&\\"
         "{a|},|*}{&*||*]a[| *[}{ |,ab  ||aba[aab]{|[*[.[a|&|a| }**a&{|ab[{|a]{&*||[&*}{&ab\\a"
         "b|[||{]a|&\\{}*|}ab][a-[a|b|{.}{a*,}|-}*ab*'[a|..]b[|b]||.a^[[a-[ab][}a-}|[abz]b}|]["
         "}a}-z}]}",
         "ab a.b,aab. a .b,ab ab ab..abb,a.bbab a. ab b ab ab a.b,ab ab a.,baab ab abaab a, ab"
         " abb,bab a.b,ab abb a. ab a ab ab abb ab.ab",
         {true, false, false, player::Edition::russian}},
        {"shared_runs_final_search_seed_1",
         "},{b|&{|{&\\\\|\\{||{|[}}b|&{}a|}{|||\\{a[[}}b{&{|{{|[b ab|&{|&\\[}\\bb|&{{a[}&&|]&{"
         "|&|b &\\{|}b|a{||&|b|&\\{|}b&\\{^{a[|&\\{}}[&{|a\\&{a[[}b{|&&|]&{|]||{|a{|[}}b\\{,}a"
         "{|&|b|&\\{|[&\\{a*}\\*{b|a{|&\\{a\\{a[}a|}{|&\\{a}&\\{|*}}*{}{[|a|&|{a}a[&{}*|&&\\]b"
         "&[}}[&-.\\[}}b]&&}b}*|&",
         " .b,ab a.b,ab a. ba.-,,ab ab ab a,b abb,baaabab..b,ab a.ba- a.b,a.b,aaa,a. ,ab aAb,a"
         "b aaaab aAbaab ab a.b,b.a,ab abbab a.b,,  .",
         {true, false, false}},
        {"shared_runs_final_search_seed_2",
         "[ab]{|,[,,[}{.|{.{|}{[[a*|}{*[ab]a*&^  [{*||*a*{{[b]{|,[}{ab|]&|*[&a*|}{*[a]*{^\\{||"
         "&b*}&a&[ab]*{||[}{|[||*a|*{{[ab]{|,[,,[}{.|{}[ab|&{|*[&a*|}{*[aab]b*{*|[a}{|]aa|a|a["
         "}{.|*|b|}a&,a|&[a}*}} }&a|,[}{|{*{^|.{|[a-z] |}[}|].}{[[a*|}^{*aa|a}[b,[}}]}}|}*&b }"
         "-&||",
         "aaaaaa aa.aaaaaaaaaaaaaa.b-aaaaaa.aaaaaaaaaaaaaaabaaa aa.aaaaaaaaaaaaaaaa,abaaaaab-a"
         "baabaaaaaaaa'aaaaaaaaaaaaaaaaaaaaaaaaaaa.aa",
         {true, false, false}},
        {"fewer_places_search_seed_1",
         "||{*&||&{a|\\{*&|}&{a|\\{*&|}&{a|\\{*|&|}&{a|\\{*&a}&{a|\\{*&|}&{a|\\{*&}&{a|\\{*&|}"
         "&{a|\\{*&a}&{a|\\{*&|}&{a|\\{*&|}&{a|\\{&|}a&{a|\\{*&\\{*|&|}&{a|\\{*&a}|}{a|\\{*&|}"
         "&{|a|\\{*&*a}&{a|}\\{*&|}&{a|}{*&|}&{a|\\{*&|}&{ab\\{*&|}a\\{*&|}&|a|\\{*}|}&aa|\\{*"
         "&}&}'&&a|\\{a&}&a}&a.|\\{",
         "aa'aaaaaaaaaaa.aaaaaaaaaaaaaaaaaaaAaaaaaa.-aaa,a.aaab,aaaaaaaa,aaaaaaaaaaaaaaaaaaaaa"
         ",aaaaaaaaa'aaaaaaaaaaaaaaaa'aaaaaaaaaaabaaa",
         {true, false, false}},
        {"fewer_places_search_seed_1_next",
         "{*{ {}&&a}& {^}|{}& {}\\{&&| {^\\{}& {}\\{} { {'|&& {}\\{}& }\\{|& {}\\{}& {}\\{}&{ "
         "{  |{  {}\\{}& {a&|& {}\\{.& {}\\{{& }{\\{}&b{}\\{}& {}\\{a& {}\\{}& {}\\{&& {}\\{}{"
         "}{|{}a}& &}\\{}& {\\{} {} }& {}\\{}& {}\\{}& *{}\\{^}{ {}\\{}& &}\\{}&& {|{{}& {}\\a"
         "{\\ }|\\{}' }}\\{a}\\{}& |,}\\{}",
         "a.b,ab aab ab a.b,ab ab ab ab ab a,b,ab ab ab ab a' a.b,aa.b,a.b ab ab ab ab,aba ab "
         "ab ab a.b,A.b,.b a.b,ab ab a.b,ab ab ab a.b",
         {false, false, false, player::Edition::russian}},
        {"fewer_places_search_seed_2",
         "}&{\\{|}\\a\\{{&a\\{}{a\\{{a&{ &&|,[|{{&&&a\\{&  a\\\\&a|.|&a\\{&\\{&a\\{}&|}\\{}&{"
         "\\{{&}{a|{}{{[{\\}}|&a\\{|a}&|a\\{}&^.}&}^\\{aa}&a\\{|a\\{}}&a&{&a{{}&a&&,a\\&,a\\{&"
         "|a}&a&]|a\\{',*a\\{|]b|}.a{}&a\\{}&|\\}|&a\\&}a.a{|\\{}&a}a\\{}&&\\{}&^.}&}^\\{{a}&a"
         "\\]}&a[*\\{' &&a\\{}&a\\{}&&{\\{}\\.}\\a}",
         "b.-..a.'b .- a,a.a ,b .aaaa-aaa,baAAa.ab'.-A-abb-,bb..b aA. a.b,'bA, a  ...ab-. a.a "
         "  --bba,-   a- ,a   aaa. aaaa,,.ab .- a,a.",
         {false, false, false}},
        {"fewer_places_short_search_seed_12",
         "& {{ &}{{*^&{}|\\{ &*\\{ a\\a\\{ &}&{ &\\{ |'}{ & &}{ &&.{ *{}{|&{}{,{{&|& b{ |*&{\\"
         "{ &}\\{ &}\\{ &a\\{ &}\\{ }}}{|&{\\{}&}* &}\\{ &\\{ &*\\{ & {{*}}{|&{\\{&&*\\ {}{*}"
         "\\{&{& &}\\{}{ *}}\\{ b}\\{ .&\\{ }&} }&}\\{ } &}\\ &|\\{} {}{a}{ }}}\\{} &.\\a{}&}"
         "\\\\*}b\\{b}&{ a&}\\*|&}&} &}\\a } &",
         "ab ab a.b,ab ab ab bb bb ab a.b,a.b,aA'a.b,abab a.b,ab abaab a.b,ab ab a.b ab b,ab a"
         "b a.b,ab ab ab ab a. ,ab ab ab a. abaa.b,a.",
         {false, true, false}},
        {"fewer_places_short_search_seed_11",
         "{|{|{&a[a&|&a}|b]}{[*b]{&|[aa]*b {&}|a*|}*{ & [a-z]*|.&|[ab}{[ ab]{a*{&|[}| a] -}{[|"
         "[|[|ab|&ab]}{[ab]*a*&{[ab}z]{||[|\\]{ ||&a*-z a}|\\{'abb]*[|}^{[a]'b*&*{a|{}| a]| -}"
         "{[|[|a |}*{'& [a-ab]*{b]]-|,[*|\\[|{a-z|&]}|}}*aa {**|[.|^]. [ab]|}|[}*{}a\\*{a}b[|}"
         "}b[a\\[|",
         "b AaA,.,ab.,,.A  Aa -bab-a aabb-aa-b -bb, .a' ,, -a,-  aaaa.ba -.,abab,'b'b,aaa.a aa"
         ".baaaa,-aa aa.ba -b.,ab.,,.Aaa-b  A,aa-.,ab",
         {false, true, false}},
    };
    // The reference outlives the call because `cases` is static; without that word it would refer
    // to a destroyed vector. The first call also pays for allocating and filling the vector, so a
    // timed loop should fetch the table before its clock starts.
    return cases;
}

}  // namespace tarvo::testing
