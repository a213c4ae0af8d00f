#pragma once

#include <cstddef>
#include <cstdint>

// The containers and strings of the Visual C++ 6 library generation, laid
// out as the container viewer expects them: a circular list with a
// sentinel head, a red-black tree with a header and a shared nil node,
// three-pointer vectors, and the string classes with their lengths. Plain
// structs: the demo and the test fixtures build and link them by hand.
namespace old {

template <class T>
struct _List_node {
    _List_node* _Next;
    _List_node* _Prev;
    T _Value;
};

template <class T>
struct list {
    _List_node<T>* _Head;
    std::uint32_t _Size;
};

template <class K, class V>
struct pair {
    K first;
    V second;
};

template <class V>
struct _Tree_node {
    _Tree_node* _Left;
    _Tree_node* _Parent;
    _Tree_node* _Right;
    V _Value;
    char _Color;
};

template <class V>
struct _Tree {
    _Tree_node<V>* _Head;
    bool _Multi;
    std::uint32_t _Size;
    static _Tree_node<V>* _Nil;
};

template <class V>
_Tree_node<V>* _Tree<V>::_Nil = nullptr;

// map and multimap differ only in _Tr._Multi, as set and multiset do.
template <class K, class T>
struct map {
    _Tree<pair<K, T>> _Tr;
};

template <class K>
struct set {
    _Tree<K> _Tr;
};

template <class T>
struct vector {
    T* _First;
    T* _Last;
    T* _End;
};

struct string {
    char _Alloc;
    char* _Ptr;
    std::uint32_t _Len;
    std::uint32_t _Res;
};

using WCHAR = unsigned short;  // 16 bits, as the IDE's platform has it
using BSTR = WCHAR*;

// MFC's CString: the characters follow this header.
struct CStringData {
    std::int32_t nRefs;
    std::int32_t nDataLength;
    std::int32_t nAllocLength;
};

struct CString {
    char* m_pchData;
};

struct CComBSTR {
    BSTR m_str;
};

struct _bstr_t {
    struct Data_t {
        BSTR m_wstr;
        char* m_str;
        std::uint32_t m_RefCount;
    };
    Data_t* m_Data;
};

}  // namespace old
