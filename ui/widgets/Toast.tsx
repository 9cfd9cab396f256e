/** The one short notice in the lower right corner; the app store clears it. */
export function Toast({ message }: { message: string }) {
  return (
    <div role="status" className="absolute bottom-6 right-6 z-50 rounded bg-amber-600 px-6 py-3 text-white shadow-lg">
      {message}
    </div>
  );
}
