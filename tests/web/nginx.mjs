// Debian's nginx as a school's server runs it, but started by the tests: an
// unprivileged process with a configuration file of its own, serving the web
// zip unpacked under a sub-path, configured by the hosting read-me's example.
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { freePort } from './browser.mjs';

export const subPath = '/courses/chaos/vantreel/';

// The nginx example in the read-me `readme`, between its begin and end marks.
export function readmeLocation(readme) {
  const block = /# vantreel: begin\n([\s\S]*?)\n\s*# vantreel: end/.exec(readFileSync(readme, 'utf8'));
  if (!block) throw new Error(`${readme} has no nginx example`);
  return block[1];
}

// Unpacks web zip `zip` into a folder of its own under `subPath` and starts
// nginx on it with its read-me's location. Resolves to the origin, the
// unpacked folder and a function that stops the server.
export async function serveZipWithNginx(zip) {
  const work = mkdtempSync(join(tmpdir(), 'vantreel-nginx-'));
  const unpacked = join(work, 'unpacked');
  execFileSync('python3', ['-m', 'zipfile', '-e', zip, unpacked]);
  const [folder] = readdirSync(unpacked);
  const site = join(work, 'www', ...subPath.split('/').filter(Boolean));
  mkdirSync(join(site, '..'), { recursive: true });
  cpSync(join(unpacked, folder), site, { recursive: true });
  const port = await freePort();
  const temp = (name) => join(work, name);
  // Debian's brotli module, which the read-me's example uses, loaded as its
  // package loads it into the system's own configuration.
  writeFileSync(join(work, 'nginx.conf'), `
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
worker_processes 1;
pid ${temp('nginx.pid')};
error_log ${temp('error.log')} warn;
events { worker_connections 64; }
http {
  access_log ${temp('access.log')};
  client_body_temp_path ${temp('client_body')};
  proxy_temp_path ${temp('proxy')};
  fastcgi_temp_path ${temp('fastcgi')};
  uwsgi_temp_path ${temp('uwsgi')};
  scgi_temp_path ${temp('scgi')};
  server {
    listen 127.0.0.1:${port};
    root ${join(work, 'www')};
${readmeLocation(join(site, 'README.txt'))}
  }
}
`);
  // As root, nginx runs as nobody, which must be able to read and write here.
  const asRoot = process.getuid() === 0;
  if (asRoot) {
    chmodSync(work, 0o755);
    execFileSync('chown', ['-R', 'nobody:nogroup', work]);
  }
  const command = [...(asRoot ? ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--'] : []),
    '/usr/sbin/nginx', '-e', temp('error.log'), '-p', work, '-c', join(work, 'nginx.conf'), '-g', 'daemon off;'];
  const server = spawn(command[0], command.slice(1), { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = new Promise((r) => server.on('exit', r));
  const origin = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; tries += 1) {
    try {
      await fetch(origin + '/');
      break;
    } catch {
      if (server.exitCode !== null || tries > 100) {
        throw new Error(`nginx did not start: ${errors}${readFileSync(temp('error.log'), 'utf8')}`);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  let stopped = false;
  return {
    origin,
    site,
    log: () => readFileSync(temp('error.log'), 'utf8'),
    async stop() {
      if (!stopped) {
        stopped = true;
        server.kill();
        await exited;
      }
    },
    remove: () => rmSync(work, { recursive: true, force: true }),
  };
}
