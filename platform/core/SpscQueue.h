#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace platform {

/// A bounded lock-free queue for one producer thread and one consumer thread. Values cross by copy;
/// neither side blocks, locks or allocates. Capacity is a power of two; one slot is kept free.
template <typename T, std::size_t Capacity> class SpscQueue
{
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "values cross threads by plain copy");

public:
    /// Producer only: appends value; false when the queue is full (nothing is written then).
    bool TryPush(const T& value) noexcept
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) & kMask;
        if (next == m_head.load(std::memory_order_acquire))
            return false;
        m_slots[tail] = value;
        m_tail.store(next, std::memory_order_release);
        return true;
    }

    /// Consumer only: the oldest value, or nullptr when empty. Valid until Pop.
    [[nodiscard]] const T* Front() const noexcept
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return nullptr;
        return &m_slots[head];
    }

    /// Consumer only: drops the oldest value; the queue must not be empty.
    void Pop() noexcept
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        m_head.store((head + 1) & kMask, std::memory_order_release);
    }

    /// Consumer only: takes the oldest value into out; false when empty.
    bool TryPop(T& out) noexcept
    {
        const T* front = Front();
        if (front == nullptr)
            return false;
        out = *front;
        Pop();
        return true;
    }

    /// Either side: true when nothing is queued (a snapshot; the other side may change it at once).
    [[nodiscard]] bool Empty() const noexcept
    {
        return m_head.load(std::memory_order_acquire) == m_tail.load(std::memory_order_acquire);
    }

private:
    static constexpr std::size_t kMask = Capacity - 1;

    // Apart, so that the two threads do not share a cache line for their own index.
    alignas(64) std::atomic<std::size_t> m_head{0};
    alignas(64) std::atomic<std::size_t> m_tail{0};
    alignas(64) std::array<T, Capacity> m_slots{};
};

} // namespace platform
