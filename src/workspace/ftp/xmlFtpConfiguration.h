#pragma once

#include "workspace/uXmlNodeView.h"

#include <QDomDocument>
#include <QString>

#include <memory>

// The FTP accounts document ("ftp.xml"): a root "ftp" holding one "item" element per account,
// whose data are all attributes. Files are written with the attributes of each item in the order
// name, username, host, password, port, passive, remoteDir.

// A passive flag's text: "-1" or "true" on, "0" or "false" off (letter case and blanks aside);
// false, with the flag left as it was, for any other text.
bool ReadFtpPassive(const QString &text, bool *passive);

// One account. Setting an attribute replaces its value.
class TXMLItemType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;

    // The key by which remote document names refer to the account (letter case counts).
    QString Name() const;
    void SetName(const QString &value) const;
    QString Username() const;
    void SetUsername(const QString &value) const;
    QString Host() const;
    void SetHost(const QString &value) const;
    // Plain text to and from the caller; stored scrambled with the shared password cipher.
    QString Password() const;
    void SetPassword(const QString &value) const;
    // Written in decimal; ok false (and 0) when the attribute is no whole number.
    int Port(bool *ok = nullptr) const;
    void SetPort(int value) const;
    // Written "-1" or "0"; "true" and "false" are read as well. ok false (and true) for any
    // other text.
    bool Passive(bool *ok = nullptr) const;
    void SetPassive(bool value) const;
    // Empty when the attribute is missing.
    QString RemoteDir() const;
    void SetRemoteDir(const QString &value) const;

    // The attribute's text as it stands.
    QString Text(const QString &attribute) const;
};

// The root "ftp"; it owns the document.
class TXMLFtpType
{
public:
    TXMLFtpType();

    QDomDocument &Document() { return FDocument; }
    const QDomDocument &Document() const { return FDocument; }
    // The number of accounts and the account at an index (a null view outside the range).
    int Count() const { return Items().Count(); }
    TXMLItemType Item(int index) const { return Items().Get(index); }
    // A new empty account at the end or before the index.
    TXMLItemType Add() const { return Items().Add(); }
    TXMLItemType Insert(int index) const { return Items().Insert(index); }
    void Delete(int index) const { Items().Delete(index); }

    // Writes the document through a save file, readable by the user only; false with the reason
    // when it cannot be written (the previous file is then unchanged).
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

private:
    friend std::unique_ptr<TXMLFtpType> LoadFtp(const QString &, QString *);
    TXMLCollectionView<TXMLItemType> Items() const;
    QDomDocument FDocument;
};

// A new, empty accounts document (XML version "1.0") with its "ftp" root.
std::unique_ptr<TXMLFtpType> NewFtp();
// The accounts document read from the file; null with the reason when it cannot be read or is no
// accounts document. Such a file is kept beside with the extension ".bak", so that a later save
// does not lose it.
std::unique_ptr<TXMLFtpType> LoadFtp(const QString &fileName, QString *error = nullptr);
