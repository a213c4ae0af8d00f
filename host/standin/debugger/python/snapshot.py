# The gdb side of the container snapshot (GdbSnapshotCommand.h): the MI
# command "-qm-snapshot", which reads the nodes reachable from a root pointer,
# some thousands per call. Both hosts load this one file into the gdb they
# drive; the loader first defines _qm_pending and _qm_seen, the bounds of a
# walk.
#
# Answer lines (tab-separated):
#   r <root value> <root's own address or empty> <its size>     (start only)
#   t <node type> <node size> {<field path> <kind> <offset> <size>}
#   n <node address> {<value>}      x <node address>  (unreadable)
# Kinds: L a pointer to another node, V a value, U a value not printed.
# Values are printed as gdb prints each alone; pointers and plain ints are
# written directly only when that is exactly what gdb would print (given
# the current settings, read at every start), the rest by gdb's printer.
#
# "-qm-snapshot elements ROOT START COUNT" prints the elements of the array
# the pointer ROOT points to, START on, a line each ("\x01": gdb could not
# print it alone); "-qm-snapshot bytes ROOT START COUNT" reads the bytes of
# elements START to START+COUNT of that array as far as they can be read:
#   b <address of element START> <element size> <l|b, the byte order> <hex>
import gdb
import struct
_qm_ints = frozenset(('int', 'unsigned int', 'long', 'unsigned long', 'long int',
                      'long unsigned int', 'long long', 'unsigned long long',
                      'long long int', 'long long unsigned int', 'short',
                      'unsigned short', 'short int', 'short unsigned int'))
def _qm_escape(text):
    return text.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
def _qm_printer(t):
    try:
        return gdb.default_visualizer(gdb.Value(0).cast(t)) is not None
    except gdb.error:
        return True
def _qm_order():
    return 'big' if 'big endian' in gdb.execute('show endian', to_string=True) else 'little'
def _qm_array(root):
    v = gdb.parse_and_eval(root)
    t = v.type.strip_typedefs()
    if t.code != gdb.TYPE_CODE_PTR or t.target().strip_typedefs().sizeof == 0:
        raise gdb.GdbError('not a pointer to elements')
    return v, t.target()
def _qm_readable(a, size):
    # The bytes from a on, up to size of them or the first page that cannot
    # be read.
    inferior = gdb.selected_inferior()
    try:
        return inferior.read_memory(a, size).tobytes()
    except gdb.MemoryError:
        pass
    m = b''
    at, end = a, a + size
    while at < end:
        step = min(end, (at | 4095) + 1) - at
        try:
            m += inferior.read_memory(at, step).tobytes()
        except gdb.MemoryError:
            break
        at += step
    return m
def _qm_elements(root, start, count):
    v, element = _qm_array(root)
    t = element.strip_typedefs()
    size = t.sizeof
    if t.code == gdb.TYPE_CODE_INT and t.name in _qm_ints and size in (1, 2, 4, 8) and \
            gdb.parameter('output-radix') == 10 and not _qm_printer(element):
        code = {1: 'b', 2: 'h', 4: 'i', 8: 'q'}[size]
        code = code.upper() if 'unsigned' in t.name else code
        m = _qm_readable(int(v + start), size * count)
        m = m[:len(m) - len(m) % size]
        order = '<' if _qm_order() == 'little' else '>'
        out = ['%d' % n for (n,) in struct.iter_unpack(order + code, m)]
        return '\n'.join(out if len(out) == count else out + ['\x01'])
    # Each by gdb's printer, a few thousand at most; an element that cannot
    # be printed ends the reading.
    out = []
    for i in range(start, start + min(count, 4096)):
        try:
            out.append(_qm_escape((v + i).dereference().format_string()))
        except gdb.error:
            out.append('\x01')
            break
    return '\n'.join(out)
def _qm_bytes(root, start, count):
    v, element = _qm_array(root)
    size = element.strip_typedefs().sizeof
    a = int(v + start)
    return 'b\t%x\t%d\t%s\t%s' % (a, size, _qm_order()[0], _qm_readable(a, size * count).hex())
class _QmWalk:
    def __init__(self, root, prefer, printed):
        v = gdb.parse_and_eval(root)
        t = v.type.strip_typedefs()
        if t.code != gdb.TYPE_CODE_PTR:
            raise gdb.GdbError('not a node pointer')
        node = t.target().strip_typedefs()
        if node.code not in (gdb.TYPE_CODE_STRUCT, gdb.TYPE_CODE_UNION) or node.sizeof > 4096:
            raise gdb.GdbError('not a node pointer')  # or nodes too big to read by thousands
        self.pointer = t
        self.node = node
        self.size = node.sizeof
        self.order = _qm_order()
        self.inferior = gdb.selected_inferior()
        plain_pointers = gdb.parameter('print address') is not False
        plain_ints = gdb.parameter('output-radix') == 10
        self.fields = []
        self._add('', node, 0, 0, printed, plain_pointers, plain_ints)
        links = [i for i, f in enumerate(self.fields) if f[1] == 'link']
        # Popped last first: the preferred field, then the others from the last.
        self.links = [i for i in links if self.fields[i][0] != prefer] + \
                     [i for i in links if self.fields[i][0] == prefer]
        self.planned = self._plan()
        self.stack = [int(v)]
        self.seen = set()
        where = v.address
        self.root = 'r\t0x%x\t%s\t%d' % (int(v), '' if where is None else '0x%x' % int(where),
                                         t.sizeof)
    def _add(self, prefix, t, base, depth, printed, plain_pointers, plain_ints):
        for f in t.fields():
            if not f.name or f.is_base_class or f.bitsize or not hasattr(f, 'bitpos'):
                continue
            ft = f.type.strip_typedefs()
            path = prefix + f.name
            offset = base + f.bitpos // 8
            if ft.code == gdb.TYPE_CODE_PTR and ft.target().strip_typedefs() == self.node \
                    and plain_pointers and not _qm_printer(f.type):
                how = 'link'
            elif ft.code == gdb.TYPE_CODE_PTR and plain_pointers and not _qm_printer(f.type) \
                    and ft.target().strip_typedefs().code != gdb.TYPE_CODE_FUNC:
                how = 'pointer'
            elif ft.code == gdb.TYPE_CODE_INT and plain_ints and ft.name in _qm_ints \
                    and not _qm_printer(f.type):
                how = 'unsigned' if 'unsigned' in ft.name else 'signed'
            elif path in printed:
                how = 'print'
            else:
                how = 'skip'
            self.fields.append((path, how, offset, ft.sizeof))
            if ft.code in (gdb.TYPE_CODE_STRUCT, gdb.TYPE_CODE_UNION) and depth < 2:
                self._add(path + '.', ft, offset, depth + 1, printed, plain_pointers,
                          plain_ints)
    def layout(self):
        kinds = {'link': 'L', 'skip': 'U'}
        return 't\t%s\t%d\t' % (self.node, self.size) + '\t'.join(
            '%s\t%s\t%d\t%d' % (p, kinds.get(h, 'V'), o, s) for p, h, o, s in self.fields)
    def value(self, node, path):
        v = gdb.Value(node).cast(self.pointer).dereference()
        for name in path.split('.'):
            v = v[name]
        return v
    def _plan(self):
        # The numbers of a node come out of one struct.unpack_from, in the
        # order of the fields; a node's line is one %-format of them. False
        # for fields that overlap (a union's) or are out of order: such
        # nodes are read field by field.
        codes = {1: 'b', 2: 'h', 4: 'i', 8: 'q'}
        numbers = [i for i, f in enumerate(self.fields)
                   if f[1] in ('link', 'pointer', 'signed', 'unsigned')]
        if any(self.fields[i][3] not in codes for i in numbers):
            return False
        spans = sorted((self.fields[i][2], self.fields[i][3]) for i in numbers)
        if any(a[0] + a[1] > b[0] for a, b in zip(spans, spans[1:])) or \
                [self.fields[i][2] for i in numbers] != [o for o, _ in spans]:
            return False
        layout = '<' if self.order == 'little' else '>'
        at = 0
        for i in numbers:
            o, size = self.fields[i][2], self.fields[i][3]
            code = codes[size]
            layout += ('%dx' % (o - at) if o > at else '') + \
                (code if self.fields[i][1] == 'signed' else code.upper())
            at = o + size
        self.unpack = struct.Struct(layout).unpack_from
        texts = {'link': '\t0x%x', 'pointer': '\t0x%x', 'signed': '\t%d',
                 'unsigned': '\t%d', 'print': '\t%s'}
        self.line = 'n\t%x' + ''.join(texts.get(f[1], '\t') for f in self.fields)
        self.printed = [f[0] for f in self.fields if f[1] == 'print']
        # Where each printed value and each link sits among the line's values.
        slots = []
        for f in self.fields:
            if f[1] in ('link', 'pointer', 'signed', 'unsigned'):
                slots.append('number')
            elif f[1] == 'print':
                slots.append('print')
        self.link_at = [numbers.index(i) for i in self.links]
        self.merge = slots
        return True
    def _bytes(self, a, pages):
        # A node's bytes from its page, read whole: nodes made one after
        # the other share pages, and a page costs gdb no more than a node.
        base = a & ~4095
        if a + self.size <= base + 4096:
            page = pages.get(base)
            if page is None and base not in pages:
                try:
                    page = self.inferior.read_memory(base, 4096).tobytes()
                except gdb.MemoryError:
                    page = None
                pages[base] = page
            if page is not None:
                return page, a - base
        try:
            return self.inferior.read_memory(a, self.size).tobytes(), 0
        except gdb.MemoryError:
            return None, 0
    def read(self, out, limit):
        # What a walk keeps stays bounded whatever the links hold: the nodes
        # to read (of which the oldest go) and those read (forgotten, so
        # read again should a later batch reach them).
        if len(self.seen) > _qm_seen:
            self.seen.clear()
        if not self.planned:
            return self._read_each(out, limit)
        stack, seen, pages = self.stack, self.seen, {}
        unpack, line, link_at, printed = self.unpack, self.line, self.link_at, self.printed
        while stack and limit > 0:
            a = stack.pop()
            if a == 0 or a in seen:
                continue
            seen.add(a)
            limit -= 1
            m, o = self._bytes(a, pages)
            if m is None:
                out.append('x\t%x' % a)
                continue
            numbers = unpack(m, o)
            if printed:
                out.append(line % ((a,) + self._merge(a, numbers)))
            else:
                out.append(line % ((a,) + numbers))
            for k in link_at:
                link = numbers[k]
                if link != 0 and link not in seen:
                    stack.append(link)
            if len(stack) > _qm_pending:
                del stack[:len(stack) - _qm_pending // 2]
    def _merge(self, a, numbers):
        values = []
        n = p = 0
        for slot in self.merge:
            if slot == 'number':
                values.append(numbers[n])
                n += 1
            else:
                try:
                    values.append(_qm_escape(self.value(a, self.printed[p]).format_string()))
                except gdb.error:
                    values.append('\x01')
                p += 1
        return tuple(values)
    def _read_each(self, out, limit):
        order = self.order
        while self.stack and limit > 0:
            a = self.stack.pop()
            if a == 0 or a in self.seen:
                continue
            self.seen.add(a)
            limit -= 1
            try:
                m = self.inferior.read_memory(a, self.size).tobytes()
            except gdb.MemoryError:
                out.append('x\t%x' % a)
                continue
            values = ['n', '%x' % a]
            for path, how, o, s in self.fields:
                if how == 'link' or how == 'pointer':
                    values.append('0x%x' % int.from_bytes(m[o:o + s], order))
                elif how == 'signed':
                    values.append('%d' % int.from_bytes(m[o:o + s], order, signed=True))
                elif how == 'unsigned':
                    values.append('%d' % int.from_bytes(m[o:o + s], order))
                elif how == 'print':
                    try:
                        values.append(_qm_escape(self.value(a, path).format_string()))
                    except gdb.error:
                        values.append('\x01')
                else:
                    values.append('')
            out.append('\t'.join(values))
            for i in self.links:
                o, s = self.fields[i][2], self.fields[i][3]
                link = int.from_bytes(m[o:o + s], order)
                if link != 0 and link not in self.seen:
                    self.stack.append(link)
            if len(self.stack) > _qm_pending:
                del self.stack[:len(self.stack) - _qm_pending // 2]
class _QmSnapshot(gdb.MICommand):
    def __init__(self):
        super().__init__('-qm-snapshot')
        self.walk = None
    def invoke(self, argv):
        if argv[0] == 'end':
            self.walk = None
            return None
        if argv[0] == 'elements':
            return {'v': _qm_elements(argv[1], int(argv[2]), int(argv[3]))}
        if argv[0] == 'bytes':
            return {'v': _qm_bytes(argv[1], int(argv[2]), int(argv[3]))}
        out = []
        if argv[0] == 'start':
            self.walk = None
            self.walk = _QmWalk(argv[2], argv[3], frozenset(argv[4:]))
            out.append(self.walk.root)
        elif self.walk is None:
            raise gdb.GdbError('no walk')
        else:
            a = int(argv[2], 16)
            self.walk.seen.discard(a)
            self.walk.stack.append(a)
        out.append(self.walk.layout())
        self.walk.read(out, int(argv[1]))
        return {'v': '\n'.join(out)}
_QmSnapshot()
