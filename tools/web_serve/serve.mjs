// Serves the web build (build/web) over HTTP for a browser: the right content types (wasm
// compiles while it downloads), the brotli or gzip copy scripts/build-web made when the browser
// takes it, and nothing outside the folder. Used by scripts/serve-web and the browser test.
//   node tools/web_serve/serve.mjs [--root build/web] [--host 127.0.0.1] [--port 8080]
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

function fileOf(path) {
  try {
    const st = statSync(path);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

// Starts serving `root`; resolves to { server, url } once listening (port 0: any free port).
export function startServer({ root = 'build/web', host = '127.0.0.1', port = 8080 } = {}) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    let path;
    try {
      const url = new URL(req.url, 'http://localhost');
      path = normalize(join(base, decodeURIComponent(url.pathname)));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path !== base && !path.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    if (path === base || path === base + sep) path = join(base, 'velmora.html');
    const plain = fileOf(path);
    if (!plain || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(plain ? 405 : 404, { 'Content-Type': 'text/plain' }).end(plain ? 'GET only\n' : 'not found\n');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    const headers = {
      'Content-Type': types[extname(path)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    let send = path;
    let size = plain.size;
    for (const [enc, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      const packed = accepts.includes(enc) && fileOf(path + suffix);
      if (packed) {
        headers['Content-Encoding'] = enc;
        send = path + suffix;
        size = packed.size;
        break;
      }
    }
    headers['Content-Length'] = size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else createReadStream(send).pipe(res);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      done({ server, url: `http://${host.includes(':') ? `[${host}]` : host}:${bound}/velmora.html` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = opt('--root', 'build/web');
  if (!fileOf(join(root, 'velmora.html'))) {
    console.error(`error: ${root}/velmora.html is missing: run scripts/build-web`);
    process.exit(1);
  }
  startServer({ root, host: opt('--host', '127.0.0.1'), port: Number(opt('--port', '8080')) })
    .then(({ url }) => console.log(`serving ${root} at ${url} (Ctrl-C stops)`))
    .catch((e) => {
      console.error(`error: cannot serve: ${e.message}`);
      process.exit(1);
    });
}
