// Writes the package's machine-readable copyright file (DEP-5) to standard
// output: the program itself, the JSON library compiled into it, the DejaVu
// fonts embedded for the PDF export, and every npm package the page may carry
// (the production dependencies and theirs). A licence it has no text for stops
// the packaging, so a new dependency's licence is looked at before it ships.
//
//   node packaging/deb/copyright.mjs
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const FONT_COPYRIGHT = '/usr/share/doc/fonts-dejavu-core/copyright';

// Debian's short names for the SPDX names found in package.json files.
const DEBIAN_NAME = { MIT: 'Expat', ISC: 'ISC', 'BSD-3-Clause': 'BSD-3-clause', Zlib: 'Zlib', 'Apache-2.0': 'Apache-2.0',
  'MPL-2.0': 'MPL-2.0' };

const LICENSE_TEXT = {
  Expat: `Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.`,
  ISC: `Permission to use, copy, modify, and/or distribute this software for any
purpose with or without fee is hereby granted, provided that the above
copyright notice and this permission notice appear in all copies.

THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES
WITH REGARD TO THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF
MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR
ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES
WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN
ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF
OR IN CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE.`,
  'BSD-3-clause': `Redistribution and use in source and binary forms, with or without
modification, are permitted provided that the following conditions are met:

1. Redistributions of source code must retain the above copyright notice, this
   list of conditions and the following disclaimer.

2. Redistributions in binary form must reproduce the above copyright notice,
   this list of conditions and the following disclaimer in the documentation
   and/or other materials provided with the distribution.

3. Neither the name of the copyright holder nor the names of its
   contributors may be used to endorse or promote products derived from
   this software without specific prior written permission.

THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS"
AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE
IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE
DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER OR CONTRIBUTORS BE LIABLE
FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL
DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR
SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER
CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY,
OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE
OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.`,
  Zlib: `This software is provided 'as-is', without any express or implied
warranty. In no event will the authors be held liable for any damages
arising from the use of this software.

Permission is granted to anyone to use this software for any purpose,
including commercial applications, and to alter it and redistribute it
freely, subject to the following restrictions:

1. The origin of this software must not be misrepresented; you must not
   claim that you wrote the original software. If you use this software
   in a product, an acknowledgment in the product documentation would be
   appreciated but is not required.
2. Altered source versions must be plainly marked as such, and must not be
   misrepresented as being the original software.
3. This notice may not be removed or altered from any source distribution.`,
  'Apache-2.0': `On Debian systems, the full text of the Apache License, Version 2.0 can be
found in the file /usr/share/common-licenses/Apache-2.0.`,
  'MPL-2.0': `On Debian systems, the full text of the Mozilla Public License, Version 2.0
can be found in the file /usr/share/common-licenses/MPL-2.0.`,
  Quarnel: `All rights reserved by the maker, Quarnel <support@quarnelwire.com>.`,
};

/** "(MIT AND Zlib)" as "Expat and Zlib"; an alternative "SEE LICENSE IN ..." is dropped. */
function debianExpression(spdx, name) {
  const words = spdx.replace(/[()]/g, '').replace(/\s+OR\s+SEE LICENSE IN \S+/i, '').split(/\s+/);
  return words.map((word) => {
    if (word === 'AND' || word === 'OR') return word.toLowerCase();
    const debian = DEBIAN_NAME[word];
    if (!debian) throw new Error(`copyright: no licence text for ${word} (${name})`);
    return debian;
  }).join(' ');
}

/** The copyright lines of a package's licence file; its author when it has none. */
function copyrightLines(folder, manifest) {
  const files = readdirSync(folder).filter((file) => /^(licen[cs]e|copying)/i.test(file));
  const lines = new Set();
  for (const file of files) {
    for (const line of readFileSync(join(folder, file), 'utf8').split('\n')) {
      const trimmed = line.trim();
      if (/^(copyright\b|\(c\)|©)/i.test(trimmed) && !/copyright (notice|holder)/i.test(trimmed)) lines.add(trimmed);
    }
  }
  if (lines.size > 0) return [...lines];
  const author = typeof manifest.author === 'string' ? manifest.author : manifest.author?.name;
  return [author ? `the authors of ${manifest.name}, ${author}` : `the authors of ${manifest.name}`];
}

/** The page's npm packages: the production dependencies and theirs, type declarations left out. */
function pagePackages() {
  const listed = execFileSync('npm', ['ls', '--omit=dev', '--all', '--parseable'], { encoding: 'utf8' });
  const folders = new Set(listed.split('\n').filter((line) => line.includes('/node_modules/')));
  return [...folders]
    .map((folder) => ({ folder, manifest: JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8')) }))
    .filter(({ manifest }) => !manifest.name.startsWith('@types/'))
    .sort((a, b) => (a.manifest.name < b.manifest.name ? -1 : a.manifest.name > b.manifest.name ? 1 : 0));
}

/** The bitstream-vera licence paragraph as Debian's fonts-dejavu-core states it. */
function fontLicence() {
  const text = readFileSync(FONT_COPYRIGHT, 'utf8');
  const start = text.indexOf('License: bitstream-vera\n');
  if (start < 0) throw new Error(`copyright: no bitstream-vera licence in ${FONT_COPYRIGHT}`);
  const end = text.indexOf('\n\n', start);
  return text.slice(start + 'License: bitstream-vera\n'.length, end < 0 ? undefined : end).replace(/\s+$/gm, '');
}

const indent = (text) => text.split('\n').map((line) => (line.trim() === '' ? ' .' : ` ${line}`)).join('\n');
const field = (lines) => lines.join('\n ');

const stanzas = [
  `Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: quarnel
Upstream-Contact: Quarnel <support@quarnelwire.com>
Source: https://quarnelwire.com`,
  `Files: *
Copyright: 2026 Quarnel <support@quarnelwire.com>
License: Quarnel`,
  `Files: nlohmann-json/*
Copyright: 2013-2022 Niels Lohmann <https://nlohmann.me>
Comment: The JSON library compiled into the program (Debian's nlohmann-json3-dev).
License: Expat`,
  `Files: fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf
Copyright: 2003 Bitstream, Inc. (Bitstream Vera is a trademark of Bitstream, Inc.)
 DejaVu changes are in the public domain.
Comment: Embedded in the program for the PDF export (Debian's fonts-dejavu-core).
License: bitstream-vera`,
];
const used = new Set(['Quarnel', 'Expat']);
for (const { folder, manifest } of pagePackages()) {
  const licence = debianExpression(manifest.license ?? '', manifest.name);
  for (const name of licence.split(' ')) if (name !== 'and' && name !== 'or') used.add(name);
  stanzas.push(`Files: node_modules/${manifest.name}/*
Copyright: ${field(copyrightLines(folder, manifest))}
Comment: ${manifest.name} ${manifest.version}, part of the interface page.
License: ${licence}`);
}
for (const name of [...used].sort()) stanzas.push(`License: ${name}\n${indent(LICENSE_TEXT[name])}`);
stanzas.push(`License: bitstream-vera\n${fontLicence()}`);
process.stdout.write(`${stanzas.join('\n\n')}\n`);
