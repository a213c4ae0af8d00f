/*
 * Builds the MI commands that read a container node and its surroundings in one round trip, and
 * decodes the reply. The text from DefineCommand has to reach gdb first, since it defines both
 * custom commands. FieldsCommand then replaces a set of field names held on the Python side, which
 * each later fetch reads, so it must be sent again when that set grows. NodeOf or WrittenNode
 * picks the node and the field to follow, Command asks for them, and ParseResult returns suffixes
 * to append to the node's chain. FollowLevel and NextFollow turn the use made of earlier reads
 * into the next count. The C++ side keeps no state of its own.
 */
#include "host/standin/debugger/GdbNodePrefetch.h"

#include <algorithm>

#include "host/standin/debugger/GdbMiOutput.h"
#include "host/standin/debugger/GdbPathCache.h"

namespace qm::host::standin::prefetch {

namespace {
// Every value is printed with format_string(), the printing
// -data-evaluate-expression uses with the same settings; a value that
// cannot be read is left out, so its expression still goes to gdb alone
// and fails there as before.
const char kPython[] = R"PY(
import gdb
_qm_scalar = (gdb.TYPE_CODE_PTR, gdb.TYPE_CODE_INT, gdb.TYPE_CODE_BOOL,
              gdb.TYPE_CODE_CHAR, gdb.TYPE_CODE_ENUM, gdb.TYPE_CODE_FLT)
_qm_ints = frozenset(('int', 'unsigned int', 'long', 'unsigned long', 'long long',
                      'unsigned long long', 'short', 'unsigned short'))
_qm_known = {}
class _QmField:
    # How one field of a struct is printed: decided at its first value.
    # Plain struct pointers and plain ints (no pretty-printer for their
    # type) are written the way gdb prints them, without asking gdb to.
    def __init__(self, name, pointer, subs):
        self.name = name
        self.pointer = pointer
        self.subs = subs
        self.how = None
def _qm_layout(s, wanted):
    key = (s.tag, wanted)
    layout = _qm_known.get(key) if s.tag else None
    if layout is None:
        layout = []
        for f in s.fields():
            if not f.name or f.is_base_class or not hasattr(f, 'bitpos') or f.bitsize:
                continue
            if f.name not in wanted:
                continue
            t = f.type.strip_typedefs()
            if t.code == gdb.TYPE_CODE_STRUCT:
                subs = [_QmField(g.name, False, None) for g in t.fields()
                        if g.name and not g.is_base_class and hasattr(g, 'bitpos')
                        and not g.bitsize and g.name in wanted
                        and g.type.strip_typedefs().code in _qm_scalar]
                layout.append(_QmField(f.name, False, subs))
            elif t.code in _qm_scalar:
                layout.append(_QmField(f.name, t.code == gdb.TYPE_CODE_PTR, None))
        if s.tag:
            if len(_qm_known) > 256:
                _qm_known.clear()
            _qm_known[key] = layout
    return layout
def _qm_how(v):
    if gdb.default_visualizer(v) is not None:
        return 'f'
    t = v.type.strip_typedefs()
    if t.code == gdb.TYPE_CODE_PTR and t.target().strip_typedefs().code == gdb.TYPE_CODE_STRUCT:
        return 'p'
    if t.code == gdb.TYPE_CODE_INT and t.name in _qm_ints:
        return 'i'
    return 'f'
def _qm_target(v):
    t = v.type.strip_typedefs()
    if t.code != gdb.TYPE_CODE_PTR:
        return None
    s = t.target().strip_typedefs()
    if s.code != gdb.TYPE_CODE_STRUCT:
        return None
    return v.dereference(), s
def _qm_put(out, key, v, field=None):
    try:
        how = 'f'
        if field is not None:
            if field.how is None:
                field.how = _qm_how(v)
            how = field.how
        if how == 'p' and _qm_plain:
            text = '0x%x' % int(v)  # "print symbol off": the address alone
        elif how == 'i' and _qm_plain:
            text = str(int(v))  # output radix 10
        else:
            text = v.format_string()
    except gdb.error:
        return False
    if '\n' in text or '\t' in text:
        return False
    out.append(key + '\t' + text + '\n')
    return True
def _qm_fields(out, key, v, depth, wanted):
    try:
        node = _qm_target(v)
        if node is None:
            return
        for field in _qm_layout(node[1], wanted):
            f = node[0][field.name]
            k = key + '->' + field.name
            if field.subs is not None:
                for sub in field.subs:
                    _qm_put(out, k + '.' + sub.name, f[sub.name], sub)
            elif _qm_put(out, k, f, field) and field.pointer and depth > 1:
                _qm_fields(out, k, f, depth - 1, wanted)
    except gdb.error:
        pass
_qm_plain = False
_qm_wanted = frozenset()
class _QmFields(gdb.MICommand):
    # The field names to read, set once rather than sent with every fetch.
    def __init__(self):
        super().__init__('-qm-fields')
    def invoke(self, argv):
        global _qm_wanted
        _qm_wanted = frozenset(argv)
        return None
_QmFields()
class _QmFetch(gdb.MICommand):
    def __init__(self):
        super().__init__('-qm-fetch')
    def invoke(self, argv):
        global _qm_plain
        _qm_plain = (gdb.parameter('print symbol') is False
                     and gdb.parameter('output-radix') == 10)
        out = []
        node = gdb.parse_and_eval(argv[0])
        follow = argv[1]
        wanted = _qm_wanted
        if not _qm_put(out, '', node):
            raise gdb.GdbError('unreadable')
        _qm_fields(out, '', node, 2, wanted)
        key = ''
        for _ in range(int(argv[2]) if follow != '-' else 0):
            try:
                t = _qm_target(node)
                if t is None:
                    break
                node = t[0][follow]
                key += '->' + follow
                if not _qm_put(out, key, node):
                    break
                _qm_fields(out, key, node, 1, wanted)
            except gdb.error:
                break
        return {'v': ''.join(out)}
_QmFetch()
)PY";

// Turns the script into a double-quoted Python literal on one line. A real newline would end the
// console command early, so it becomes the two characters \n. Backslashes are doubled so that the
// script's own '\n' and '\t' escapes still reach exec() as escapes.
std::string PythonLiteral(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Joins the base and the first `steps` steps with nothing between them. The path cache spells its
// canonical chains the same way, so text built here can serve as a key there.
std::string Join(const GdbPathCache::Chain& chain, std::size_t steps) {
    std::string text = chain.base;
    for (std::size_t i = 0; i < steps; ++i) {
        text += chain.steps[i];
    }
    return text;
}
}  // namespace

// The quoting is nested and undone from the outside in: MI removes the layer MiQuote adds, and
// Python then reads the inner literal and passes the script to exec(). Swapping the two layers
// would break both parsers.
std::string DefineCommand() {
    return "-interpreter-exec console " + MiQuote("python exec(" + PythonLiteral(kPython) + ")");
}

// Splits a chain at its last "->" past the first step. "N->_Next->_Value" gives the node
// "N->_Next" with `follow` "_Next"; "N->_Value" gives nothing, because its only arrow is the first
// step.
std::optional<Node> NodeOf(std::string_view expression) {
    auto chain = GdbPathCache::ParseChain(expression);
    if (!chain) {
        return std::nullopt;
    }
    std::size_t n = chain->steps.size();
    std::size_t last = n;
    // The scan stops at index 1, so `last - 1` below is a valid step. Trailing "." steps are
    // passed over: "N->_Next->_Myval._A" still splits before "->_Myval".
    for (std::size_t i = n; i-- > 1;) {
        if (chain->steps[i].rfind("->", 0) == 0) {
            last = i;
            break;
        }
    }
    if (last == n) {
        return std::nullopt;
    }
    Node node;
    node.chain = Join(*chain, last);
    const std::string& led = chain->steps[last - 1];
    if (led.rfind("->", 0) == 0) {
        node.follow = led.substr(2);
    }
    return node;
}

// Accepts only a literal number on the right and a chain with at least one step on the left.
// Unlike NodeOf, the whole left side is the node: "N->_Next=0x10" gives the chain "N->_Next" and
// `follow` "_Next".
std::optional<Node> WrittenNode(std::string_view expression) {
    auto eq = expression.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        return std::nullopt;
    }
    std::string_view value = expression.substr(eq + 1);
    // `digits` is the length of the "0x" prefix and also where the digit check starts, so a bare
    // "0x" or an empty value is refused. Splitting at the first '=' leaves "=1" as the value of
    // "a==1", which fails this check too.
    std::size_t digits = value.substr(0, 2) == "0x" ? 2 : 0;
    const char* allowed = digits ? "0123456789abcdefABCDEF" : "0123456789";
    if (value.size() <= digits || value.find_first_not_of(allowed, digits) != value.npos) {
        return std::nullopt;
    }
    auto chain = GdbPathCache::ParseChain(expression.substr(0, eq));
    if (!chain || chain->steps.empty()) {
        return std::nullopt;
    }
    Node node;
    node.chain = Join(*chain, chain->steps.size());
    const std::string& led = chain->steps.back();
    if (led.rfind("->", 0) == 0) {
        node.follow = led.substr(2);
    }
    return node;
}

// The three arguments match argv[0] to argv[2] in the script. "-" stands for no field to follow
// and turns the follow loop off; it cannot clash with a field name, since parsed names start with
// a letter or an underscore.
std::string Command(const std::string& nodeText, const std::string& follow, int times) {
    bool plain = !nodeText.empty() && nodeText.find_first_of(" \t\"\\'") == std::string::npos;
    std::string command = "-qm-fetch " + (plain ? nodeText : MiQuote(nodeText));
    return command + " " + (follow.empty() ? std::string("-") : follow) + " " +
           std::to_string(times);
}

// Names are sent unquoted, which relies on them being plain identifiers, as those NoteFields
// collects are. An empty set clears the list in gdb, after which a fetch returns node pointers
// without their fields.
std::string FieldsCommand(const std::set<std::string>& fields) {
    std::string command = "-qm-fields";
    for (const auto& field : fields) {
        command += " " + field;
    }
    return command;
}

// Notes every step of the chain, not just the last. The script tests an embedded struct and its
// member separately, so "N->_Myval._A" is read ahead only when both "_Myval" and "_A" are in the
// set.
void NoteFields(std::string_view expression, std::set<std::string>* fields) {
    auto chain = GdbPathCache::ParseChain(expression);
    if (!chain) {
        return;
    }
    for (const auto& step : chain->steps) {
        // Once the set is full nothing more is added. A name left out is merely not read ahead.
        if (fields->size() >= kMaxFields) {
            return;
        }
        // A step keeps its operator, so one character is dropped for "." and two for "->".
        fields->insert(step.substr(step[0] == '.' ? 1 : 2));
    }
}

// Counts how many times the followed step repeats at the front of the suffix. An empty `follow`
// has to be answered first, since the step would otherwise be a bare "->".
int FollowLevel(std::string_view suffix, const std::string& follow) {
    if (follow.empty()) {
        return 0;
    }
    std::string step = "->" + follow;
    int level = 0;
    // The step must end the suffix or be followed by another operator. Without that test,
    // following "_Next" would also count "->_Next2".
    while (suffix.substr(0, step.size()) == step &&
           (suffix.size() == step.size() || suffix[step.size()] == '-' ||
            suffix[step.size()] == '.')) {
        suffix.remove_prefix(step.size());
        ++level;
    }
    return level;
}

// Works out the next count from the last one. With 3 followed and 3 used it gives 6, and with 8
// used out of 8 it stays at the kFollow limit.
int NextFollow(int times, int used) {
    if (used >= times) {
        return std::min(kFollow, 2 * times);
    }
    // With 8 followed and 1 used, this is the larger of 3 and 7, so 7. With 2 followed and 1 used
    // it is the larger of 3 and 1, so a count can grow here as well.
    return std::max(std::min(kFollow, used + 2), times - 1);
}

// Each line is a suffix, a tab and a value. "\t0x10\n->_Next\t0x20\n" gives ("", "0x10") and
// ("->_Next", "0x20"), in the order the script wrote them.
std::vector<std::pair<std::string, std::string>> ParseResult(std::string_view value) {
    std::vector<std::pair<std::string, std::string>> entries;
    while (!value.empty()) {
        auto end = value.find('\n');
        std::string_view line = value.substr(0, end);
        auto tab = line.find('\t');
        // Splitting at the first tab is unambiguous because the script drops values that contain a
        // tab or a newline. A line without a tab is skipped.
        if (tab != std::string_view::npos) {
            entries.emplace_back(std::string(line.substr(0, tab)),
                                 std::string(line.substr(tab + 1)));
        }
        if (end == std::string_view::npos) {
            break;
        }
        value.remove_prefix(end + 1);
    }
    return entries;
}

}  // namespace qm::host::standin::prefetch
