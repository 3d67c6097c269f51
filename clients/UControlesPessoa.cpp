#include "UControlesPessoa.h"

#include "core/UControlesPessoa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QLabel>

namespace vemo::clients {

namespace {

QString valor(const DBEdit* Edit)
{
    const Field* f = Edit->field();
    return f ? f->AsString() : QString();
}

} // namespace

void ControlesPessoa::pLigaFones(const QList<DBEdit*>& Fones, MascaraFone fMascara)
{
    m_mascara = fMascara;
    for (DBEdit* fone : Fones) {
        m_fones << fone;
        pLigaFone(fone, fMascara);
    }
}

void ControlesPessoa::pMascaraFones()
{
    for (DBEdit* fone : m_fones)
        pMascaraFone(fone, m_mascara);
}

void ControlesPessoa::pLimpaMascaraFones()
{
    for (DBEdit* fone : m_fones) {
        if (Field* f = fone->field())
            f->SetEditMask(QString());
    }
}

void ControlesPessoa::pLigaCep(const ControlesEndereco& Endereco)
{
    m_endereco = Endereco;
    connect(Endereco.Cep, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCep(); }); });
}

void ControlesPessoa::pSaiCep()
{
    const QString cep = valor(m_endereco.Cep);
    if (cep.isEmpty() || cep == m_cep)
        return;
    pPreencheEndereco(cep);
}

void ControlesPessoa::pPreencheEndereco(const QString& sCep)
{
    const ControlesEndereco& e = m_endereco;
    pPreencheEnderecoCEP(sCep, e.Tipo_End, e.UF, e.Endereco, e.Bairro, e.Cod_Municipio, e.Nome_Municipio);
    m_cep = sCep;
}

void ControlesPessoa::pLigaEmail(DBEdit* Email, QLabel* LbEnviar)
{
    connect(Email, &QLineEdit::editingFinished, this, [this, Email] { Guard([this, Email] { pSaiEmail(Email); }); });
    pLigaLinkEndereco(LbEnviar, Email, fUrlEmail);
}

void ControlesPessoa::pSaiEmail(DBEdit* Email)
{
    pConfereEmail(Email);
}

void ControlesPessoa::pLigaSite(DBEdit* Site, QLabel* LbAbrir)
{
    pLigaLinkEndereco(LbAbrir, Site, fUrlSite);
}

} // namespace vemo::clients

#include "moc_UControlesPessoa.cpp"
