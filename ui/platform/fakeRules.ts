// The host's rules as the in-memory fake applies them: path forms, argument
// decoding and the texts the page sees. They mirror the native bridge.

export const notFoundText = (cmd: string) => `Command ${cmd} not found`;
export const notAllowedText = (cmd: string) => `Command ${cmd} not allowed by ACL`;
export const forbiddenText = (path: string) => `forbidden path: ${path}`;

/** The system's error texts that the fake can meet. */
export const OS_ERRORS = {
  notFound: 'No such file or directory (os error 2)',
  exists: 'File exists (os error 17)',
  notADirectory: 'Not a directory (os error 20)',
  isADirectory: 'Is a directory (os error 21)',
} as const;

/** Absolute (from "/"), "." and ".." resolved, no trailing separator. */
export function normalizePath(path: string): string {
  const parts: string[] = [];
  for (const part of (path.startsWith('/') ? path : `/${path}`).split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return `/${parts.join('/')}`;
}

/** Left to right; an absolute part starts over. */
export function joinPaths(parts: string[]): string {
  let joined = '';
  for (const part of parts) {
    if (part.startsWith('/') || joined === '') joined = part;
    else joined = joined.endsWith('/') ? joined + part : `${joined}/${part}`;
  }
  if (joined === '') return '.';
  const normal = joined.startsWith('/') ? normalizePath(joined) : normalizePath(joined).slice(1);
  return normal === '' ? '.' : normal;
}

export function parentOf(path: string): string {
  const trimmed = path.length > 1 ? path.replace(/\/+$/, '') : path;
  if (trimmed === '' || trimmed === '/') throw 'path does not have a parent';
  const slash = trimmed.lastIndexOf('/');
  if (slash < 0) return '';
  return slash === 0 ? '/' : trimmed.slice(0, slash).replace(/\/+$/, '') || '/';
}

/** How the decoding texts name a JSON value of the wrong kind. */
export function describeValue(value: unknown): string {
  if (value === null) return 'null';
  if (typeof value === 'boolean') return `boolean \`${value}\``;
  if (typeof value === 'number') {
    const whole = Number.isInteger(value) && Math.abs(value) < 2 ** 63;
    return whole ? `integer \`${value}\`` : `floating point \`${value}\``;
  }
  if (typeof value === 'string') return `string ${JSON.stringify(value)}`;
  if (Array.isArray(value)) return 'sequence';
  return 'map';
}

/** Reads named arguments as the host does; every failure throws its rejection text. */
export class ArgReader {
  constructor(
    private readonly cmd: string,
    private readonly args: unknown,
  ) {}

  reject(key: string, detail: string): string {
    return `invalid args \`${key}\` for command \`${this.cmd}\`: ${detail}`;
  }

  private find(key: string): unknown {
    if (this.args instanceof Uint8Array) {
      const detail = `command ${this.cmd} expected a value for key ${key} but the IPC call used a bytes payload`;
      throw this.reject(key, detail);
    }
    if (typeof this.args !== 'object' || this.args === null || Array.isArray(this.args)) return undefined;
    return (this.args as Record<string, unknown>)[key];
  }

  private wrongType(key: string, value: unknown, expected: string): string {
    return this.reject(key, `invalid type: ${describeValue(value)}, expected ${expected}`);
  }

  string(key: string): string {
    const value = this.find(key);
    if (value === undefined) throw this.reject(key, `command ${this.cmd} missing required key ${key}`);
    if (typeof value !== 'string') throw this.wrongType(key, value, 'a string');
    return value;
  }

  optionalString(key: string): string | undefined {
    const value = this.find(key);
    if (value === undefined || value === null) return undefined;
    if (typeof value !== 'string') throw this.wrongType(key, value, 'a string');
    return value;
  }

  optionalBool(key: string): boolean | undefined {
    const value = this.find(key);
    if (value === undefined || value === null) return undefined;
    if (typeof value !== 'boolean') throw this.wrongType(key, value, 'a boolean');
    return value;
  }

  stringList(key: string): string[] {
    const value = this.find(key);
    if (value === undefined) throw this.reject(key, `command ${this.cmd} missing required key ${key}`);
    if (!Array.isArray(value)) throw this.wrongType(key, value, 'a sequence');
    return value.map((item) => {
      if (typeof item !== 'string') throw this.wrongType(key, item, 'a string');
      return item;
    });
  }

  optionalValue(key: string): unknown {
    const value = this.find(key);
    return value === null ? undefined : value;
  }
}

/** http://, https://, mailto: or tel:, a letter, digit or underscore, and more. */
export function addressMayOpen(address: string): boolean {
  return /^((mailto:\w+)|(tel:\w+)|(https?:\/\/\w+)).+/.test(address);
}
