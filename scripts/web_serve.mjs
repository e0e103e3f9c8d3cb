// Serves a folder on 127.0.0.1, as any static host would: a file's pre-compressed copy (.br, .gz)
// when the browser takes it, else the file gzipped on the fly when that pays.
//   node scripts/web_serve.mjs FOLDER [PORT]   (PORT 0: any free port)
// Prints the address as its first line, "serving http://127.0.0.1:PORT/".
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] ?? 8080);

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf', '.ttc': 'font/collection', '.otf': 'font/otf', '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8',
};
const squeezable = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.ttf', '.ttc', '.otf', '.txt']);

function file(p) {
  try {
    const st = fs.statSync(p);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const p = path.join(root, path.normalize(rel));
  if (!p.startsWith(root + path.sep) || !file(p)) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    return;
  }
  const ext = path.extname(p);
  const accepts = String(req.headers['accept-encoding'] || '');
  const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
  for (const [enc, tail] of [['br', '.br'], ['gzip', '.gz']]) {
    const st = accepts.includes(enc) && file(p + tail);
    if (st) {
      res.writeHead(200, { ...headers, 'Content-Encoding': enc, 'Content-Length': st.size });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(p + tail).pipe(res);
      return;
    }
  }
  if (accepts.includes('gzip') && squeezable.has(ext)) {
    res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(p).pipe(zlib.createGzip({ level: 6 })).pipe(res);
    return;
  }
  res.writeHead(200, { ...headers, 'Content-Length': file(p).size });
  if (req.method === 'HEAD') return res.end();
  fs.createReadStream(p).pipe(res);
});

server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
