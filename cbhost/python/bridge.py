# The Quillmark plugin's way into the gdb Code::Blocks runs: sourced through
# the debugger's initial commands (after snapshot.py), it connects to the
# plugin's socket and answers each line the plugin sends as GDB/MI would,
# from any of the plugin's threads, between Code::Blocks' own commands.
#
# gdb's Python may only touch gdb on gdb's thread: a reader thread takes
# the lines and posts each to gdb's event loop, which runs it as a console
# "interpreter-exec mi" and writes the answer back. The session is
# Code::Blocks': a print setting the plugin asks for applies to the
# plugin's commands alone ("with"), other settings and "-gdb-exit" are
# answered and not done. gdb's MI reports no memory changes to a console
# session, so they are reported here, as MI reports them.
import gdb
import socket
import threading


def _qm_c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


class _QmBridge:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.settings = []
        self.prefix = ''
        self.changes = None
        gdb.events.memory_changed.connect(self._memory)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.sock.makefile('rb'):
            line = raw.decode('utf-8', 'surrogateescape').rstrip('\n')
            gdb.post_event(lambda line=line: self._answer(line))
        gdb.post_event(self._close)

    def _close(self):
        gdb.events.memory_changed.disconnect(self._memory)
        self.sock.close()

    def _send(self, text):
        try:
            self.sock.sendall(text.encode('utf-8', 'surrogateescape'))
        except OSError:
            pass

    def _memory(self, event):
        record = '=memory-changed,thread-group="i1",addr="0x%x",len="0x%x"' % (
            int(event.address), int(event.length))
        if self.changes is not None:
            self.changes.append(record)
        else:
            self._send(record + '\n')  # someone else's write: between answers

    def _set(self, words):
        setting, value = ' '.join(words[:-1]), words[-1]
        if setting.startswith('print '):
            self.settings = [s for s in self.settings if s[0] != setting] + [(setting, value)]
            self.prefix = ''.join('with %s %s -- ' % s for s in self.settings)
        return '^done\n'

    def _answer(self, line):
        words = line.split()
        if not words:
            return
        if words[0] == '-gdb-exit':
            answer = '^exit\n'
        elif words[0] == '-gdb-set' and len(words) >= 3:
            answer = self._set(words[1:])
        else:
            self.changes = []
            try:
                answer = gdb.execute(self.prefix + 'interpreter-exec mi ' + _qm_c_string(line),
                                     to_string=True)
            except gdb.error as error:
                answer = '^error,msg=%s\n' % _qm_c_string(str(error))
            answer = ''.join(c + '\n' for c in self.changes) + answer
            self.changes = None
            if not answer.endswith('\n'):
                answer += '\n'
        self._send(answer)
